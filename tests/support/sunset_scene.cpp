#include "support/sunset_scene.h"

#include "support/test_images.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tarnwick::testing {

namespace {

constexpr double kGamma = 2.2;
// The disc's radius as a share of the picture's diagonal (about 30 pixels at 1080 x 720).
constexpr double kDiscShare = 0.025;
// The glow falls by e every this many disc radii outside the disc; beyond four times that it is faint.
constexpr double kGlowFall = 1.5;
constexpr double kGlowFalls = 4.0;
// Linear radiance on the middle exposure's scale (white 1.0), B, G, R: the disc clips red and green
// even at a quarter of it, its blue only at the middle exposure; the glow at the disc's rim is an
// orange, less blue than the disc, whose red and green clip at a quarter; further out only its red
// clips there.
const cv::Vec3d kDisc(1.9, 5.0, 6.0);
const cv::Vec3d kGlowAtRim(0.9, 6.0, 12.0);

// Where the disc goes: the centre of the brightest area, far enough inside for the whole disc.
cv::Point brightestArea(const cv::Mat& linear, double radius) {
  cv::Mat single, luminance;
  linear.convertTo(single, CV_32FC3);
  cv::cvtColor(single, luminance, cv::COLOR_BGR2GRAY);
  cv::GaussianBlur(luminance, luminance, {}, 2.0 * radius);
  const int margin = int(std::ceil(2.0 * radius));
  const cv::Rect inside(margin, margin, linear.cols - 2 * margin, linear.rows - 2 * margin);
  cv::Point at;
  cv::minMaxLoc(luminance(inside), nullptr, nullptr, nullptr, &at);
  return at + inside.tl();
}

}  // namespace

SunsetScene makeSunsetScene(const cv::Mat& photograph, const Exposures& exposures) {
  CV_Assert(photograph.type() == CV_8UC3);
  SunsetScene scene;
  cv::Mat linear;
  photograph.convertTo(linear, CV_64FC3, 1.0 / 255.0);
  cv::pow(linear, kGamma, linear);
  scene.discRadius = kDiscShare * std::hypot(double(linear.cols), double(linear.rows));
  scene.glowRadius = (1.0 + kGlowFall * kGlowFalls) * scene.discRadius;
  scene.centre = brightestArea(linear, scene.discRadius);
  const double r = scene.discRadius;
  for (int y = 0; y < linear.rows; ++y)
    for (int x = 0; x < linear.cols; ++x) {
      const double d = std::hypot(double(x - scene.centre.x), double(y - scene.centre.y));
      const cv::Vec3d glow = kGlowAtRim * std::exp(-std::max(d - r, 0.0) / (kGlowFall * r));
      // The disc's edge is antialiased over a pixel; the glow lies over the scene.
      const double inDisc = std::clamp(r + 0.5 - d, 0.0, 1.0);
      cv::Vec3d& v = linear.at<cv::Vec3d>(y, x);
      v = inDisc * kDisc + (1.0 - inDisc) * (v + glow);
    }
  linear.convertTo(scene.radiance, CV_32FC3);
  for (std::size_t k = 0; k < exposures.size(); ++k) {
    cv::Mat frame;
    cv::pow(cv::min(linear * exposures[k], 1.0), 1.0 / kGamma, frame);
    frame.convertTo(scene.frames[k], CV_8UC3, 255.0);
  }
  return scene;
}

SunsetScene testSunset() { return makeSunsetScene(loadBracketSet(kSunsetPhotographSet)[1]); }

}  // namespace tarnwick::testing
