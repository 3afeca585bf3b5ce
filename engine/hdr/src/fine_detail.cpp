#include "fine_detail.h"

#include "brightest_level.h"
#include "exact_maths.h"
#include "parallel.h"
#include "radiance_values.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Zal::hdr {

namespace {

// The windows' fits are made in strips of rows whose bounds do not depend on the number of cores,
// so that the result does not either.
constexpr int kStripRows = 64;
// A strip's planes: the means of the log radiance and of the log level, a product, and the means
// of the two products (which then hold each window's slope and offset).
constexpr int kStripPlanes = 5;
// Black has no logarithm: a level below this counts as this.
constexpr float kLeastLevel = 0.5f;
constexpr float kWhite = 255.0f;

const std::array<float, 256>& levelLogs() {
  static const std::array<float, 256> logs = [] {
    std::array<float, 256> l{};
    for (int z = 0; z < 256; ++z) l[std::size_t(z)] = std::log(std::max(float(z), kLeastLevel));
    return l;
  }();
  return logs;
}

// The level after a change by `factor` of the level `level`: darkening scales it, brightening
// stops short of white (its distance from white shrinks by the factor at the most).
float changed(float level, float factor) {
  return std::min(std::max(level, kLeastLevel) * factor, kWhite - (kWhite - level) / std::max(factor, 1.0f));
}

class Refit {
 public:
  // `radiance` and `level`: the logs of the radiance and of the picture's levels.
  Refit(cv::Mat& picture, const cv::Mat& radiance, const cv::Mat& level, const FineDetail& detail)
      : picture_(picture), radiance_(radiance), level_(level), detail_(detail),
        window_(2 * detail.radius + 1, 2 * detail.radius + 1) {}

  // A strip's planes, and two rows to work in.
  std::size_t stripFloats() const { return (kStripPlanes * std::size_t(kStripRows + 4 * detail_.radius) + 2) * width(); }
  int strips() const { return (picture_.rows + kStripRows - 1) / kStripRows; }

  // Refits the rows of strip s, with `memory` (stripFloats()) for its planes. It reads the rows
  // around it from the log planes, which no strip changes.
  void strip(int s, float* memory) const {
    const int first = s * kStripRows, last = std::min(picture_.rows, first + kStripRows);
    // The windows that hold a pixel of the strip have their centres within the radius of it, and
    // their means take the rows within the radius of those.
    const int reach = 2 * detail_.radius;
    const int top = std::max(0, first - reach), bottom = std::min(picture_.rows, last + reach);
    std::array<cv::Mat, kStripPlanes> plane;
    for (std::size_t k = 0; k < plane.size(); ++k)
      plane[k] = cv::Mat(bottom - top, picture_.cols, CV_32F, memory + k * std::size_t(bottom - top) * width());
    auto& [meanRadiance, meanLevel, product, slope, offset] = plane;
    const cv::Mat radiance = radiance_.rowRange(top, bottom), level = level_.rowRange(top, bottom);
    cv::blur(radiance, meanRadiance, window_);
    cv::blur(level, meanLevel, window_);
    cv::multiply(radiance, level, product);
    cv::blur(product, slope, window_);
    cv::multiply(radiance, radiance, product);
    cv::blur(product, offset, window_);
    for (int y = 0; y < bottom - top; ++y)
      fit(meanRadiance.ptr<float>(y), meanLevel.ptr<float>(y), slope.ptr<float>(y), offset.ptr<float>(y));
    // Each pixel takes the mean of the fits of the windows that hold it.
    cv::blur(slope, meanRadiance, window_);
    cv::blur(offset, meanLevel, window_);
    for (int y = first; y < last; ++y)
      apply(y, meanRadiance.ptr<float>(y - top), meanLevel.ptr<float>(y - top),
            memory + kStripPlanes * std::size_t(bottom - top) * width());
  }

 private:
  std::size_t width() const { return std::size_t(picture_.cols); }

  // A window's linear fit of the log level to the log radiance from their means: `cross` (the
  // mean product) becomes its slope, `square` (the radiance's mean square) its offset.
  void fit(const float* radiance, const float* level, float* cross, float* square) const {
    const float least = detail_.leastSlope, flatness = detail_.flatness, edge = detail_.edge;
    for (std::size_t x = 0; x < width(); ++x) {
      const float variance = std::max(square[x] - radiance[x] * radiance[x], 0.0f);
      const float covariance = cross[x] - radiance[x] * level[x];
      const float spread = variance + flatness;
      const float detail = least * variance * edge / (variance + edge);
      const float slope = std::max(covariance, detail) / spread;
      cross[x] = slope;
      square[x] = level[x] - slope * radiance[x];
    }
  }

  // Row y of the picture at the levels of the blended fits, with `work` (two rows) to work in. The
  // loops over a row's pixels are kept free of branches, so that they run on vectors.
  void apply(int y, const float* slope, const float* offset, float* work) const {
    const std::size_t w = width();
    const float* radiance = radiance_.ptr<float>(y);
    const float* level = level_.ptr<float>(y);
    float* const scale = work;
    float* const lift = work + w;
    for (std::size_t x = 0; x < w; ++x) scale[x] = slope[x] * radiance[x] + offset[x] - level[x];
    naturalExps(scale, w, scale);
    std::uint8_t* px = picture_.ptr<std::uint8_t>(y);
    for (std::size_t x = 0; x < w; ++x) lift[x] = brightestOf(px + 3 * x);
    // Colour ratios kept: each channel scaled; a black pixel has none and is lifted as a grey.
    for (std::size_t x = 0; x < w; ++x) {
      const float l = lift[x], to = changed(l, scale[x]);
      const float black = l < 1.0f ? 1.0f : 0.0f;
      scale[x] = black + (1.0f - black) * (to / std::max(l, 1.0f));
      lift[x] = black * (to - l);
    }
    for (std::size_t x = 0; x < w; ++x, px += 3)
      for (int c = 0; c < 3; ++c) px[c] = toByte(float(px[c]) * scale[x] + lift[x]);
  }

  cv::Mat& picture_;
  const cv::Mat& radiance_;
  const cv::Mat& level_;
  const FineDetail detail_;
  const cv::Size window_;
};

// The logs of the radiance's brightest channel and of the picture's levels, row by row on all cores.
void takeLogs(const cv::Mat& picture, const cv::Mat& hdr, float darkest, cv::Mat& radiance, cv::Mat& level) {
  const auto& logs = levelLogs();
  forEachRun(picture.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      const float* in = hdr.ptr<float>(y);
      const std::uint8_t* px = picture.ptr<std::uint8_t>(y);
      float* r = radiance.ptr<float>(y);
      float* l = level.ptr<float>(y);
      for (int x = 0; x < picture.cols; ++x, in += 3, px += 3) {
        r[x] = brightestRadiance(in);
        l[x] = logs[std::size_t(brightestOf(px))];
      }
      naturalLogs(r, std::size_t(picture.cols), darkest, r);
    }
  });
}

}  // namespace

void followRadianceDetail(cv::Mat& picture, const cv::Mat& hdr, float darkest, const FineDetail& detail,
                          std::span<float> scratch) {
  CV_Assert(picture.type() == CV_8UC3 && hdr.type() == CV_32FC3 && picture.size() == hdr.size());
  std::vector<std::vector<float>> heap;
  const auto take = [&](std::size_t floats) {
    if (scratch.size() >= floats) {
      float* taken = scratch.data();
      scratch = scratch.subspan(floats);
      return taken;
    }
    return heap.emplace_back(floats).data();
  };
  cv::Mat radiance(picture.size(), CV_32F, take(picture.total()));
  cv::Mat level(picture.size(), CV_32F, take(picture.total()));
  takeLogs(picture, hdr, darkest, radiance, level);
  const Refit refit(picture, radiance, level, detail);
  const int strips = refit.strips();
  const int tasks = std::clamp(cv::getNumThreads(), 1, strips);
  float* const memory = take(std::size_t(tasks) * refit.stripFloats());
  forEachRun(tasks, [&](int begin, int end) {
    for (int task = begin; task < end; ++task)
      for (int s = task; s < strips; s += tasks) refit.strip(s, memory + std::size_t(task) * refit.stripFloats());
  });
}

}  // namespace Zal::hdr
