// The rigid fit on a photograph moved by known rotations and shifts: it finds the motion, and it
// settles where OpenCV's findTransformECC, which takes the same steps, settles.
#include "rigid_fit.h"

#include "bracket_fixture.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Warps a photograph by a motion chosen in the test, so the right answer is known, then lets
// refineRigidMotion recover it from a rough start. The result is judged by how far it carries the
// plane's corners from the true motion, and from the motion findTransformECC reaches with the same
// start, iteration limit, epsilon and smoothing. A second test passes in planes that the fit must
// refuse.
constexpr int kIterations = 60;
constexpr double kSettled = 1e-5;
constexpr int kSmoothing = 5;

// The middle exposure's green channel as levels 0..1.
cv::Mat photograph() {
  cv::Mat channels[3];
  cv::split(zal_hdr_test::bracket("OldHouse")[1], channels);
  cv::Mat plane;
  channels[1].convertTo(plane, CV_32F, 1.0 / 255.0);
  return plane;
}

// The turn is about pixel (0, 0), not the middle of the plane, so a small angle moves the far
// corners a lot: at 1.5 degrees a point 1000 pixels away travels about 26 pixels.
cv::Matx23f rigid(double degrees, double dx, double dy) {
  const double a = degrees * CV_PI / 180.0;
  return {float(std::cos(a)), float(-std::sin(a)), float(dx), float(std::sin(a)), float(std::cos(a)), float(dy)};
}

// The farthest two motions carry a corner of a plane of `size` apart, in pixels.
double cornerDistance(const cv::Matx23f& a, const cv::Matx23f& b, cv::Size size) {
  // The corners are enough: the gap between two affine maps is itself affine, so its length is
  // greatest at a corner of the rectangle.
  double farthest = 0.0;
  for (const cv::Vec3f corner : {cv::Vec3f(0, 0, 1), cv::Vec3f(float(size.width), 0, 1),
                                 cv::Vec3f(0, float(size.height), 1), cv::Vec3f(float(size.width), float(size.height), 1)})
    farthest = std::max(farthest, cv::norm(a * corner - b * corner));
  return farthest;
}

struct Case {
  std::string name;
  cv::Matx23f truth;       // reference pixel -> moving pixel
  cv::Matx23f start;
  double gain, offset;     // the moving plane's exposure differs
};

TEST(RigidFit, FindsTheMotionWhereOpenCvsStepsSettle) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat reference = photograph();
  const Case cases[] = {
      {"shift", rigid(0.0, 2.4, -1.7), rigid(0, 0, 0), 1.0, 0.0},
      {"rotation and shift", rigid(0.7, 3.0, 1.0), rigid(0, 3, 1), 1.0, 0.0},
      {"rotation from nothing", rigid(-1.5, 0.0, 0.0), rigid(0, 0, 0), 1.0, 0.0},
      {"rotation, brighter and lifted", rigid(0.3, -4.2, 2.6), rigid(0, -4, 3), 1.4, 0.05},
  };
  for (const Case& c : cases) {
    cv::Mat moving;
    // Without WARP_INVERSE_MAP, warpAffine inverts the matrix itself, so truth runs from reference
    // to moving pixel, the direction in which findTransformECC also reports its motion.
    cv::warpAffine(reference, moving, c.truth, reference.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT);
    moving = moving * c.gain + c.offset;

    cv::Matx23f ours = c.start;
    ASSERT_TRUE(Zal::hdr::refineRigidMotion(reference, moving, ours, kIterations, kSettled, kSmoothing)) << c.name;
    // The Mat copies the Matx, so findTransformECC can update it in place while c.start stays as
    // it was.
    cv::Mat theirs(c.start);
    cv::findTransformECC(reference, moving, theirs, cv::MOTION_EUCLIDEAN,
                         {cv::TermCriteria::COUNT + cv::TermCriteria::EPS, kIterations, kSettled}, cv::noArray(),
                         kSmoothing);
    EXPECT_LT(cornerDistance(ours, c.truth, reference.size()), 0.15) << c.name;
    EXPECT_LT(cornerDistance(ours, cv::Matx23f(theirs), reference.size()), 0.005) << c.name;
  }
}

TEST(RigidFit, RefusesPlanesThatCannotBeCompared) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const cv::Mat reference = photograph();
  const cv::Mat flat(reference.size(), CV_32F, cv::Scalar(0.5));
  struct Refused {
    std::string name;
    cv::Mat moving;
    cv::Matx23f start;
  };
  // The flat plane has no variation to correlate with. In the other case the start puts even
  // column 0 ten pixels past the right edge, so no reference pixel lands on the moving plane.
  const Refused cases[] = {
      {"a flat plane", flat, rigid(0, 0, 0)},
      {"no overlap", reference, rigid(0, reference.cols + 10.0, 0)},
  };
  for (const Refused& c : cases) {
    cv::Matx23f motion = c.start;
    EXPECT_FALSE(Zal::hdr::refineRigidMotion(reference, c.moving, motion, kIterations, kSettled, kSmoothing)) << c.name;
  }
}

}  // namespace
