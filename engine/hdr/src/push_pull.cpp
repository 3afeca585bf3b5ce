#include "push_pull.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Zal::hdr {

namespace {

// A coarser level's weight below this counts as this, so that its mean value is defined.
const float kLeastWeight = float(1e-12);

// Rows [begin, end) of a pair of whole planes, as a level's rows.
LevelRows rowsOf(const cv::Mat& value, const cv::Mat& weight) {
  return [value, weight](int begin, int end, cv::Mat& v, cv::Mat& w) {
    v = value.rowRange(begin, end);
    w = weight.rowRange(begin, end);
  };
}

}  // namespace

PushPull::PushPull(cv::Size size, LevelRows rows, PlaneArena& arena)
    : size_(size), rows_(std::move(rows)), arena_(arena) {
  if (size.height < 2 || size.width < 2) return;
  const cv::Size half((size.width + 1) / 2, (size.height + 1) / 2);
  // The coarser level's mean values and its weights, four times the mean weight.
  cv::Mat smallValue = arena.plane(half, CV_32F), smallWeight = arena.plane(half, CV_32F);
  forEachStrip(half.height, kPushPullStripRows, [&](int begin, int end) {
    // Row y of the coarser level reads rows 2y - 2 to 2y + 2 of this one; a strip that starts at
    // an even row is halved as a whole plane is from there on.
    const int first = std::max(0, 2 * begin - 2), last = std::min(size.height, 2 * end + 1);
    cv::Mat value, weight;
    rows_(first, last, value, weight);
    cv::Mat weighted = arena_.plane(value.size(), CV_32F);
    for (int y = 0; y < value.rows; ++y) {
      const float* v = value.ptr<float>(y);
      const float* w = weight.ptr<float>(y);
      float* out = weighted.ptr<float>(y);
      for (int x = 0; x < size.width; ++x) out[x] = v[x] * w[x];
    }
    const cv::Size halved(half.width, (last - first + 1) / 2);
    cv::Mat smallWeighted = arena_.plane(halved, CV_32F), smallWeightPart = arena_.plane(halved, CV_32F);
    cv::pyrDown(weighted, smallWeighted);
    cv::pyrDown(weight, smallWeightPart);
    for (int y = begin; y < end; ++y) {
      const float* sum = smallWeighted.ptr<float>(y - first / 2);
      const float* w = smallWeightPart.ptr<float>(y - first / 2);
      float* meanValue = smallValue.ptr<float>(y);
      float* weight4 = smallWeight.ptr<float>(y);
      for (int x = 0; x < half.width; ++x) {
        meanValue[x] = sum[x] / std::max(w[x], kLeastWeight);
        weight4[x] = w[x] * 4.0f;
      }
    }
  });
  const PushPull coarser(half, rowsOf(smallValue, smallWeight), arena);
  coarse_ = arena.plane(half, CV_32F);
  forEachStrip(half.height, kPushPullStripRows, [&](int begin, int end) {
    cv::Mat rows = coarse_.rowRange(begin, end);
    coarser.fill(begin, end, rows);
  });
}

void PushPull::fill(int begin, int end, cv::Mat& out) const {
  cv::Mat value, weight;
  rows_(begin, end, value, weight);
  fill(begin, end, value, weight, out);
}

void PushPull::fill(int begin, int end, const cv::Mat& value, const cv::Mat& weight, cv::Mat& out) const {
  if (coarse_.empty()) {
    value.copyTo(out);
    return;
  }
  // Rows 2y and 2y + 1 of the enlarged coarser level read its rows y - 1 to y + 1; the last row of
  // an odd level is enlarged from the coarser level's last row as a whole plane has it.
  const int first = std::max(0, begin / 2 - 1), last = std::min(coarse_.rows, (end - 1) / 2 + 2);
  const int enlargedRows = last == coarse_.rows ? size_.height - 2 * first : 2 * (last - first);
  cv::Mat enlarged = arena_.plane({size_.width, enlargedRows}, CV_32F);
  cv::pyrUp(coarse_.rowRange(first, last), enlarged, enlarged.size());
  for (int y = begin; y < end; ++y) {
    const float* v = value.ptr<float>(y - begin);
    const float* w = weight.ptr<float>(y - begin);
    const float* coarse = enlarged.ptr<float>(y - 2 * first);
    float* o = out.ptr<float>(y - begin);
    // Where the weight reaches 1 the pixel's own value holds; below it the coarse level fills in.
    for (int x = 0; x < size_.width; ++x) {
      const float own = std::min(w[x], 1.0f);
      o[x] = v[x] * own + coarse[x] * (1.0f - own);
    }
  }
}

}  // namespace Zal::hdr
