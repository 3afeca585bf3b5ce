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
// A strip's planes: the means of the log radiance and of the log level, a product, the means of
// the two products (which then hold each window's slope and offset), each window's weight, and the
// blended slopes.
constexpr int kStripPlanes = 7;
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

// The level `target` made to stop short of white where it brightens the operator's level: the
// distance from white shrinks by the factor of brightening at the most. The operator's level is
// taken no lower than its window's mean `around`, and no higher than the level the pixel's own
// window's fit gives it (`own`), so that what the operator drew into a flat sky (streaks darker or
// lighter than their surroundings) does not come back through the bound.
float belowWhite(float target, float level, float around, float own) {
  const float from = std::max(std::min(std::max(level, around), own), kLeastLevel);
  return std::min(target, kWhite - (kWhite - from) / std::max(target / from, 1.0f));
}

class Refit {
 public:
  // `radiance` and `level`: the logs of the radiance and of the picture's levels.
  Refit(cv::Mat& picture, const cv::Mat& radiance, const cv::Mat& level, const FineDetail& detail,
        const WhiteLift& lift)
      : picture_(picture), radiance_(radiance), level_(level), detail_(detail), whiteLift_(lift),
        window_(2 * detail.radius + 1, 2 * detail.radius + 1) {}

  // A strip's planes, and four rows to work in.
  std::size_t stripFloats() const { return (kStripPlanes * std::size_t(kStripRows + 4 * detail_.radius) + 4) * width(); }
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
    auto& [meanRadiance, meanLevel, product, slope, offset, weight, blendedSlope] = plane;
    const cv::Mat radiance = radiance_.rowRange(top, bottom), level = level_.rowRange(top, bottom);
    // The windows' means of a product of two planes, made in the product plane.
    const auto meanOfProduct = [&](const cv::Mat& a, const cv::Mat& b, cv::Mat& mean) {
      cv::multiply(a, b, product);
      cv::blur(product, mean, window_);
    };
    cv::blur(radiance, meanRadiance, window_);
    cv::blur(level, meanLevel, window_);
    meanOfProduct(radiance, level, slope);
    meanOfProduct(radiance, radiance, offset);
    for (int y = 0; y < bottom - top; ++y)
      fit(meanRadiance.ptr<float>(y), meanLevel.ptr<float>(y), slope.ptr<float>(y), offset.ptr<float>(y),
          weight.ptr<float>(y));
    // Each pixel takes the weighted mean of the fits of the windows that hold it; the fit and the
    // mean level of its own window stay for the bound below white.
    meanOfProduct(slope, weight, blendedSlope);
    meanOfProduct(offset, weight, meanRadiance);
    cv::blur(weight, product, window_);
    cv::divide(blendedSlope, product, blendedSlope);
    cv::divide(meanRadiance, product, meanRadiance);
    for (int y = first; y < last; ++y) {
      const int row = y - top;
      apply(y, {blendedSlope.ptr<float>(row), meanRadiance.ptr<float>(row)},
            {slope.ptr<float>(row), offset.ptr<float>(row)}, meanLevel.ptr<float>(row),
            memory + kStripPlanes * std::size_t(bottom - top) * width());
    }
  }

 private:
  std::size_t width() const { return std::size_t(picture_.cols); }

  // A window's linear fit of the log level to the log radiance from their means: `cross` (the
  // mean product) becomes its slope, `square` (the radiance's mean square) its offset; and its
  // weight in the blend.
  void fit(const float* radiance, const float* level, float* cross, float* square, float* weight) const {
    const float least = detail_.leastSlope, flatness = detail_.flatness, edge = detail_.edge;
    const float texture = detail_.texture;
    for (std::size_t x = 0; x < width(); ++x) {
      const float variance = std::max(square[x] - radiance[x] * radiance[x], 0.0f);
      const float covariance = cross[x] - radiance[x] * level[x];
      const float spread = variance + flatness;
      const float detail = least * variance * edge / (variance + edge);
      const float slope = std::max(covariance, detail) / spread;
      cross[x] = slope;
      square[x] = level[x] - slope * radiance[x];
      weight[x] = texture / (texture + variance);
    }
  }

  // A row of fits: their slopes and offsets.
  struct Fits {
    const float* slope;
    const float* offset;
  };

  // The levels a row of fits gives the radiance of row y, into `out`.
  void levels(int y, const Fits& fits, float* out) const {
    const float* radiance = radiance_.ptr<float>(y);
    for (std::size_t x = 0; x < width(); ++x) out[x] = fits.slope[x] * radiance[x] + fits.offset[x];
    naturalExps(out, width(), out);
  }

  // Row y of the picture at the levels of the `blended` fits, bounded below white with the help of
  // each pixel's `own` window's fit and mean log level (`windowLevel`), with `work` (four rows) to
  // work in. The loops over a row's pixels are kept free of branches, so that they run on vectors.
  void apply(int y, const Fits& blended, const Fits& own, const float* windowLevel, float* work) const {
    const std::size_t w = width();
    float* const target = work;
    float* const lift = work + w;
    float* const bound = work + 2 * w;
    float* const around = work + 3 * w;
    levels(y, blended, target);
    levels(y, own, bound);
    naturalExps(windowLevel, w, around);
    std::uint8_t* px = picture_.ptr<std::uint8_t>(y);
    for (std::size_t x = 0; x < w; ++x) lift[x] = brightestOf(px + 3 * x);
    float* const scale = target;
    // Colour ratios kept: each channel scaled; a black pixel has none and is lifted as a grey.
    for (std::size_t x = 0; x < w; ++x) {
      const float l = lift[x], to = whiteLift_(belowWhite(target[x], l, around[x], bound[x]));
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
  const WhiteLift whiteLift_;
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
                          std::span<float> scratch, const WhiteLift& lift) {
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
  const Refit refit(picture, radiance, level, detail, lift);
  const int strips = refit.strips();
  const int tasks = std::clamp(cv::getNumThreads(), 1, strips);
  float* const memory = take(std::size_t(tasks) * refit.stripFloats());
  forEachRun(tasks, [&](int begin, int end) {
    for (int task = begin; task < end; ++task)
      for (int s = task; s < strips; s += tasks) refit.strip(s, memory + std::size_t(task) * refit.stripFloats());
  });
}

}  // namespace Zal::hdr
