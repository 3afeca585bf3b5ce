// The push-pull fill made and handed out in strips gives every value the steps give on whole planes.
#include "push_pull.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

using Zal::hdr::PlaneArena;
using Zal::hdr::PushPull;

// The fill on whole planes, one OpenCV step at a time.
cv::Mat wholePlaneFill(const cv::Mat& value, const cv::Mat& weight) {
  if (value.rows < 2 || value.cols < 2) return value.clone();
  cv::Mat smallWeighted, smallWeight;
  cv::pyrDown(value.mul(weight), smallWeighted);
  cv::pyrDown(weight, smallWeight);
  const cv::Mat smallValue = smallWeighted / cv::max(smallWeight, 1e-12);
  cv::Mat coarse;
  cv::pyrUp(wholePlaneFill(smallValue, smallWeight * 4.0), coarse, value.size());
  const cv::Mat own = cv::min(weight, 1.0);
  coarse = coarse.mul(1.0 - own);
  return value.mul(own) + coarse;
}

bool sameBits(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.rows; ++y)
    if (std::memcmp(a.ptr(y), b.ptr(y), std::size_t(a.cols) * a.elemSize()) != 0) return false;
  return true;
}

// Sizes from a single pixel to several strips of an odd height, with weights from none (zero) to
// more than enough (above 1) and gaps of no weight that the coarse levels must fill.
TEST(PushPull, StripsGiveTheWholePlanesFill) {
  const cv::Size sizes[] = {{1, 1}, {2, 2}, {5, 3}, {1, 40}, {64, 33}, {211, 131}, {97, 260}};
  cv::RNG random(67);
  for (const cv::Size& size : sizes) {
    cv::Mat value(size, CV_32F), weight(size, CV_32F);
    random.fill(value, cv::RNG::UNIFORM, -3.0, 3.0);
    random.fill(weight, cv::RNG::UNIFORM, -0.5, 1.5);
    weight = cv::max(weight, 0.0);
    weight(cv::Rect(0, 0, (size.width + 1) / 2, (size.height + 1) / 2)) = 0.0f;
    PlaneArena arena;
    const PushPull fill(
        size,
        [&](int begin, int end, cv::Mat& v, cv::Mat& w) {
          v = value.rowRange(begin, end);
          w = weight.rowRange(begin, end);
        },
        arena);
    cv::Mat filled(size, CV_32F);
    for (int begin = 0; begin < size.height; begin += 7) {
      cv::Mat rows = filled.rowRange(begin, std::min(size.height, begin + 7));
      fill.fill(begin, std::min(size.height, begin + 7), rows);
    }
    EXPECT_TRUE(sameBits(filled, wholePlaneFill(value, weight))) << size;
  }
}

}  // namespace
