#include "ground_lift.h"

#include "enlarged_rows.h"
#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace Zal::hdr {

namespace {

// The band follows the operator's blend (weights falling by e every 18 pixels) further than the
// blend itself: the surroundings are taken at twice that reach, which matches its depth profile.
constexpr double kReach = 36.0;
// Levels are raised by this share of how much brighter (natural log) the surroundings are; the gain
// stays small (a tenth or two), so 1 + x serves for its exponential.
constexpr float kShare = 0.04f;
// The surroundings are smooth at that reach: they are blurred at half the reduced size.
constexpr double kCoarser = 0.5;
// Ground is what stays dark after a closing this many pixels across.
constexpr double kNarrowestGround = 60.0;
constexpr float kTop = 255.0f;

}  // namespace

cv::Mat groundLiftOf(const cv::Mat& reducedLogs, double scale) {
  CV_Assert(reducedLogs.type() == CV_32F);
  cv::Mat logs, surroundings;
  cv::resize(reducedLogs, logs, {}, kCoarser, kCoarser, cv::INTER_AREA);
  scale *= kCoarser;
  cv::GaussianBlur(logs, surroundings, {}, kReach * scale);
  // Closed, narrow dark things take their surroundings' level; dilated by one sample, the reduced
  // samples that straddle an edge count as its bright side, so that the enlarged gain stops short
  // of the sky instead of bleeding into it.
  const int across = std::max(3, int(kNarrowestGround * scale) | 1);
  cv::morphologyEx(logs, logs, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {across, across}));
  cv::dilate(logs, logs, cv::Mat());
  return cv::max(surroundings - logs, 0.0f) * kShare + 1.0f;
}

void liftGround(float* levels, int width, int height, const cv::Mat& lift) {
  CV_Assert(lift.type() == CV_32F && !lift.empty());
  const Enlargement across(lift.cols, width), down(lift.rows, height);
  forEachRun(height, [&](int begin, int end) {
    std::vector<float> gain(static_cast<std::size_t>(width));
    for (int y = begin; y < end; ++y) {
      enlargedRow(lift, down, across, y, gain.data());
      float* level = levels + std::size_t(y) * std::size_t(width);
      for (int x = 0; x < width; ++x)
        if (level[x] < kTop) level[x] = std::min(level[x] * gain[std::size_t(x)], kTop);
    }
  });
}

}  // namespace Zal::hdr
