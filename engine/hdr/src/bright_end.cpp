#include "bright_end.h"

#include "brightest_level.h"
#include "parallel.h"
#include "radiance_values.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace Zal::hdr {

namespace {

using Counts = std::array<std::int64_t, 256>;

// The light is drawn near white when no more than a quarter of its pixels is drawn darker than this.
constexpr float kNearWhite = 253.0f;
constexpr std::int64_t kQuarters = 4;
// The lift leaves no more than this share of the pixels at a level taken for clipped, unless more
// were there before.
constexpr double kMostClipped = 0.005;
constexpr float kClipped = 254.0f;
// A correction of the top end, not a redraw of the picture: a light the operator drew far below
// white is lifted by this many levels at the most.
constexpr float kHighestLift = 24.0f;
// The lift is spread below `from` over this many times its height.
constexpr float kSpread = 6.0f;

struct Histograms {
  Counts all{};    // of every pixel's brightest level
  Counts light{};  // of the light's
};

// The histograms of the brightest levels of a picture (8UC3) or of a plane of levels (32F).
Histograms histogramsOf(const cv::Mat& picture, const cv::Mat& hdr, float light) {
  Histograms h;
  std::mutex mutex;
  const bool levels = picture.type() == CV_32F;
  forEachRun(picture.rows, [&](int begin, int end) {
    Histograms run;
    for (int y = begin; y < end; ++y) {
      const float* in = hdr.ptr<float>(y);
      const float* planeRow = levels ? picture.ptr<float>(y) : nullptr;
      const std::uint8_t* pictureRow = levels ? nullptr : picture.ptr<std::uint8_t>(y);
      for (int x = 0; x < picture.cols; ++x, in += 3) {
        const auto level = std::size_t(levels ? float(toByte(planeRow[x])) : brightestOf(pictureRow + 3 * x));
        ++run.all[level];
        if (brightestRadiance(in) >= light) ++run.light[level];
      }
    }
    const std::lock_guard lock(mutex);
    for (std::size_t k = 0; k < run.all.size(); ++k) h.all[k] += run.all[k], h.light[k] += run.light[k];
  });
  return h;
}

std::int64_t clippedBy(const WhiteLift& lift, const Counts& all) {
  std::int64_t clipped = 0;
  for (int v = 0; v < 256; ++v)
    if (float(toByte(lift(float(v)))) >= kClipped) clipped += all[std::size_t(v)];
  return clipped;
}

}  // namespace

WhiteLift::WhiteLift(float from, float to) {
  if (!(to > from) || !(from < 255.0f)) return;
  knee_ = std::max(from - kSpread * (to - from), 0.0f);
  below_ = from > knee_ ? (to - from) / (from - knee_) : 0.0f;
  above_ = (to - from) / (255.0f - from);
}

WhiteLift whiteLiftOf(const cv::Mat& picture, const cv::Mat& hdr, float light) {
  CV_Assert((picture.type() == CV_8UC3 || picture.type() == CV_32F) && hdr.type() == CV_32FC3 &&
            picture.size() == hdr.size());
  const Histograms h = histogramsOf(picture, hdr, light);
  std::int64_t count = 0;
  for (const std::int64_t c : h.light) count += c;
  if (count == 0) return {};
  // The level below which a quarter of the light is drawn.
  int from = 0;
  for (std::int64_t below = h.light[0]; below * kQuarters < count; below += h.light[std::size_t(from)]) ++from;
  const std::int64_t allowed =
      std::max(clippedBy({}, h.all), std::int64_t(kMostClipped * double(picture.total())));
  for (float to = std::min(kNearWhite, float(from) + kHighestLift); to > float(from); to -= 1.0f)
    if (clippedBy({float(from), to}, h.all) <= allowed) return {float(from), to};
  return {};
}

void liftLevels(cv::Mat& levels, const WhiteLift& lift) {
  CV_Assert(levels.type() == CV_32F);
  forEachRun(levels.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      float* row = levels.ptr<float>(y);
      for (int x = 0; x < levels.cols; ++x) row[x] = lift(row[x]);
    }
  });
}

}  // namespace Zal::hdr
