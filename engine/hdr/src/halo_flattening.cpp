#include "halo_flattening.h"

#include "brightest_level.h"
#include "edge_preserving_base.h"
#include "huge_pages.h"
#include "enlarged_rows.h"
#include "level_shaping.h"
#include "parallel.h"
#include "sorted_floats.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zal::hdr {

namespace {

// Rises and falls wider than this share of the picture's width plus height (8 pixels at
// 1080 x 720), and at least this many pixels, count as halos; finer ones are the operator's detail
// and stay. Below 8 pixels the windows would take a texture's own ripple for a halo.
constexpr double kHaloReach = 8.0 / 1800.0;
constexpr int kLeastReach = 8;
// Log-luminance variance of a window below which it counts as flat (a tenth: a few percent of
// texture stays in the base's smooth part, a skyline's step of several stops is an edge).
constexpr float kFlatness = 0.1f;
// The departures from the curve are themselves smoothed (along the radiance's edges) over twice the
// reach: the curve is steep where a large smooth area such as a sky crowds its levels, and would
// otherwise print that area's faint blotches and compression blocks into the correction.
constexpr int kSmoothingReach = 2;
// Halos are broad: all but the correction itself is worked out on copies reduced so that the
// reach spans this many samples.
constexpr int kSamplesPerReach = 4;
constexpr int kCurveBins = 512;
// Levels below this are lowered only in proportion, so that no shadow sinks into black.
constexpr float kShadowLevel = 16.0f;
// One curve for the whole picture spreads its tones less than the operator's local ones: they are
// drawn 0.6 of the way to an even histogram, no band stretched beyond 1.5 times its even share,
// so that a smooth sky's faint noise is not brought out.
constexpr LevelShaping kLevelShaping{0.6f, 1.5f, 0.5f};

// The picture's brightest channel in `level`, and its highest value.
void brightestChannel(const cv::Mat& picture, cv::Mat& level, float& highest) {
  std::mutex mutex;
  highest = 0.0f;
  forEachRun(picture.rows, [&](int begin, int end) {
    float runHighest = 0.0f;
    for (int y = begin; y < end; ++y) {
      const std::uint8_t* in = picture.ptr<std::uint8_t>(y);
      float* out = level.ptr<float>(y);
      for (int x = 0; x < picture.cols; ++x, in += 3) runHighest = std::max(runHighest, out[x] = brightestOf(in));
    }
    const std::lock_guard lock(mutex);
    highest = std::max(highest, runHighest);
  });
}

// A plane's values in ascending order.
std::vector<float> sortedValues(const cv::Mat& plane) {
  return sortedFloats(std::vector<float>(plane.begin<float>(), plane.end<float>()));
}

// The one monotonic curve that gives the radiance base the distribution of levels the operator
// gave its picture's base: the picture keeps its spread of tones, without their local departures.
// It is made from the values of both bases in ascending order.
class ToneCurve {
 public:
  ToneCurve(const std::vector<float>& radiance, const std::vector<float>& level) {
    low_ = radiance.front();
    const double high = radiance.back();
    scale_ = high > low_ ? double(kCurveBins - 1) / (high - low_) : 0.0;
    for (int i = 0; i < kCurveBins; ++i) {
      const double v = low_ + (scale_ > 0.0 ? double(i) / scale_ : 0.0);
      const auto rank = std::lower_bound(radiance.begin(), radiance.end(), float(v)) - radiance.begin();
      level_[std::size_t(i)] = level[std::size_t(std::min<std::ptrdiff_t>(rank, std::ptrdiff_t(level.size()) - 1))];
    }
  }

  float operator()(float radiance) const {
    const double at = std::clamp((double(radiance) - low_) * scale_, 0.0, double(kCurveBins - 1));
    const std::size_t i = std::min(std::size_t(at), std::size_t(kCurveBins - 2));
    const float t = float(at - double(i));
    return level_[i] + t * (level_[i + 1] - level_[i]);
  }

 private:
  double low_ = 0.0, scale_ = 0.0;
  std::array<float, kCurveBins> level_{};
};

// The radius of the filters on the reduced copies, and their size.
struct Reduction {
  int radius;
  cv::Size small;
};

Reduction reductionOf(cv::Size picture) {
  const int reach = std::max(kLeastReach, int(std::lround(kHaloReach * double(picture.width + picture.height))));
  const int factor = std::max(1, reach / kSamplesPerReach);
  return {std::max(1, reach / factor), {std::max(1, picture.width / factor), std::max(1, picture.height / factor)}};
}

// The small planes the step keeps (the guide, the two bases and the reduced levels), and those of
// the guided filters after them.
constexpr int kSmallPlanes = 4 + kGuidedBasePlanes;

}  // namespace

std::size_t HaloFlattening::scratchFloats(cv::Size picture) {
  const cv::Size small = reductionOf(picture).small;
  return PlaneArena::room(std::size_t(small.area()) * sizeof(float), kSmallPlanes) / sizeof(float);
}

HaloFlattening::HaloFlattening(const cv::Mat& logLuminance, float* scratch)
    : logLuminance_(logLuminance),
      radius_(reductionOf(logLuminance.size()).radius),
      arena_(std::make_unique<PlaneArena>(
          MemoryBlocks{std::as_writable_bytes(std::span(scratch, scratchFloats(logLuminance.size())))})) {
  CV_Assert(logLuminance.type() == CV_32F);
  guide_ = arena_->plane(reductionOf(logLuminance.size()).small, CV_32F);
  cv::resize(logLuminance, guide_, guide_.size(), 0, 0, cv::INTER_AREA);
  radianceBase_ = guidedBase(guide_, guide_, radius_, kFlatness, arena_.get());
  sortedRadiance_ = sortedValues(radianceBase_);
}

void HaloFlattening::apply(cv::Mat& picture, const cv::Mat& workspace) {
  CV_Assert(picture.type() == CV_8UC3 && picture.size() == logLuminance_.size());
  CV_Assert(workspace.empty() || (workspace.type() == CV_32F && workspace.size() == picture.size()));
  const cv::Size small = guide_.size();
  // The level plane becomes the target plane once it is reduced; the last pass takes the levels
  // from the picture again. The operator's own white stays the top, so that nothing it kept below
  // white is clipped.
  float white = 0.0f;
  cv::Mat level = workspace.empty() ? newImage(picture.rows, picture.cols, CV_32F) : workspace;
  brightestChannel(picture, level, white);
  cv::Mat reducedLevel = arena_->plane(small, CV_32F);
  cv::resize(level, reducedLevel, small, 0, 0, cv::INTER_AREA);

  // How far the operator's large-scale levels lie above or below the one curve, smoothed along the
  // radiance's edges and brought back to full size through the radiance itself.
  const cv::Mat levelBase = guidedBase(guide_, reducedLevel, radius_, kFlatness, arena_.get());
  const ToneCurve curve(sortedRadiance_, sortedValues(levelBase));
  cv::Mat departure = arena_->plane(small, CV_32F);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      departure.at<float>(y, x) = levelBase.at<float>(y, x) - curve(radianceBase_.at<float>(y, x));
  const GuidedFit fit = guidedFit(guide_, departure, kSmoothingReach * radius_, kFlatness, arena_.get());
  const Enlargement across(fit.a.cols, picture.cols), down(fit.a.rows, picture.rows);

  // The target levels, and their histogram for the shaping curve as they are made.
  cv::Mat& target = level;
  LevelCounts counts;
  std::mutex mutex;
  forEachRun(picture.rows, [&](int begin, int end) {
    std::vector<float> a(std::size_t(picture.cols)), b(std::size_t(picture.cols));
    LevelCounts runCounts;
    for (int y = begin; y < end; ++y) {
      enlargedRow(fit.a, down, across, y, a.data());
      enlargedRow(fit.b, down, across, y, b.data());
      const float* g = logLuminance_.ptr<float>(y);
      float* t = target.ptr<float>(y);
      for (int x = 0; x < picture.cols; ++x) {
        const float l = t[x];
        const float d = a[std::size_t(x)] * g[x] + b[std::size_t(x)];
        const float lowering = d > 0.0f ? d * std::min(1.0f, l / kShadowLevel) : d;
        t[x] = std::clamp(l - lowering, 0.0f, 255.0f);
        runCounts.add(t[x]);
      }
    }
    const std::lock_guard lock(mutex);
    counts.add(runCounts);
  });
  const LevelCurve shaped(counts, kLevelShaping);

  forEachRun(picture.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      std::uint8_t* px = picture.ptr<std::uint8_t>(y);
      const float* t = target.ptr<float>(y);
      for (int x = 0; x < picture.cols; ++x, px += 3) setBrightest(px, std::min(shaped(t[x]), white));
    }
  });
}

}  // namespace Zal::hdr
