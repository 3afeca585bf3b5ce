// The fast Gaussian smoothing gives OpenCV's bits for any part of any plane: parts at the plane's
// edges and inside it, widths that leave every kind of remainder across, and planes smaller than
// the kernel's reach, mirrored more than once.
#include "gaussian_smoothing.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

using Zal::hdr::GaussianSmoothing;
using Zal::hdr::PlaneArena;

TEST(GaussianSmoothing, GivesOpenCvsBitsForAnyPartOfAnyPlane) {
  const struct {
    cv::Size plane;
    cv::Rect area;
    double sigma;
  } cases[] = {
      {{600, 400}, {0, 0, 600, 400}, 20.4},     // whole plane, wide reach
      {{700, 300}, {37, 11, 512, 200}, 20.4},   // inside, reads beyond the part on every side
      {{700, 300}, {600, 250, 100, 50}, 20.4},  // bottom right corner
      {{300, 200}, {0, 5, 77, 1}, 6.0},         // one row
      {{300, 200}, {3, 0, 1, 150}, 6.0},        // one column
      {{19, 13}, {2, 1, 15, 11}, 9.0},          // smaller than the reach
      {{1, 9}, {0, 0, 1, 9}, 3.0},              // a single column
      {{9, 1}, {2, 0, 5, 1}, 3.0},              // a single row
      {{129, 70}, {1, 2, 127, 66}, 2.5},        // 64, 8 and 1 across
      {{90, 40}, {0, 0, 71, 40}, 1.0},
  };
  cv::RNG random(17);
  for (const auto& c : cases) {
    cv::Mat plane(c.plane, CV_32F);
    random.fill(plane, cv::RNG::UNIFORM, 1.0, 3.0);
    cv::Mat expected;
    cv::GaussianBlur(plane(c.area), expected, {}, c.sigma);
    PlaneArena arena;
    cv::Mat out(c.area.size(), CV_32F);
    GaussianSmoothing(c.sigma).smooth(plane, c.area, out, arena);
    bool same = true;
    for (int y = 0; y < out.rows; ++y)
      same = same && std::memcmp(out.ptr(y), expected.ptr(y), std::size_t(out.cols) * sizeof(float)) == 0;
    EXPECT_TRUE(same) << "plane " << c.plane << ", part " << c.area << ", deviation " << c.sigma;
  }
}

}  // namespace
