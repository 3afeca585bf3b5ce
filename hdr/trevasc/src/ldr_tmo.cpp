#include "ldr_tmo.h"

#include "ldr_tone_tables.h"
#include "pixel_count.h"
#include "plane_quantile.h"
#include "progress.h"
#include "recursive_blur.h"
#include "scratch_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

namespace trevasc {
namespace {

constexpr int kInvalid = 2;
constexpr int kMinPixels = 256;
constexpr int kMaxPixels = 20971520;

bool validLayout(const std::uint8_t* dst, const std::uint8_t* src, const LdrLayout& l) {
  if (!dst || !src || l.rowPadding < 0) return false;
  if (l.channels != 3 && l.channels != 4) return false;
  // The three colour bytes must lie inside the pixel; with 3 channels an offset of 1 would reach
  // into the next pixel and, at the end, past the buffer.
  if (l.colourOffset < 0 || l.colourOffset + 3 > l.channels) return false;
  const int n = pixelCount(l.width, l.height);
  return n >= kMinPixels && n <= kMaxPixels;
}

// Visits the pixels of [begin, end) in row order with their colour bytes.
template <class Visit>
void forEachPixel(std::uint8_t* image, const LdrLayout& l, int begin, int end, Visit&& visit) {
  const std::size_t stride = std::size_t(l.channels) * l.width + l.rowPadding;
  int x = begin % l.width;
  std::uint8_t* pixel = image + std::size_t(begin / l.width) * stride + std::size_t(x) * l.channels + l.colourOffset;
  for (int i = begin; i < end; ++i) {
    visit(i, pixel);
    pixel += l.channels;
    if (++x == l.width) {
      x = 0;
      pixel += l.rowPadding;
    }
  }
}

float meanOf(const float* v, int n) {
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += v[i];
  return sum / float(n);
}

std::uint8_t scaledByte(std::uint8_t byte, float gain) {
  const float v = byte * gain;
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : std::uint8_t(v);
}

// One call's working state over n = width x height pixels.
class ToneMapping {
 public:
  ToneMapping(std::uint8_t* image, const LdrLayout& layout, ToneMemos& memos, LdrProgressFn progress)
      : image_(image),
        layout_(layout),
        n_(layout.width * layout.height),
        step_(progressStep(n_, 100)),
        memos_(memos),
        progress_(progress),
        tables_(ldrToneTables()),
        lum_(std::size_t(n_)),
        base_(std::size_t(n_)) {}

  void run(double amount) {
    measureBrightness();
    const float s = float(1.0 - 0.95 * std::pow(amount * 0.01, 0.3));
    std::optional<ScratchArray<float>> detail(std::in_place, std::size_t(n_));
    report(10);
    eachPixel(10, 10, [&](int i) { base_[i] = lum_[i]; });
    report(20);
    const float a = float(std::exp(-4.0 * std::log(2.0) / ((layout_.width + layout_.height) * double(s))));
    smoothBase(a);
    eachPixel(10, 30, [&](int i) {
      (*detail)[i] = lum_[i] - base_[i];
      base_[i] = memos_.detail((*detail)[i]);
    });
    report(40);
    blur(a, 45);
    report(50);
    eachPixel(10, 50, [&](int i) { base_[i] = (*detail)[i] * memos_.power(base_[i]); });
    report(60);
    const float p = upperPercentile(base_.data(), layout_.width, layout_.height);
    report(70);
    detail.reset();
    report(80);
    applyGain(p);
    report(100);
  }

 private:
  void report(int percent) const { reportProgress(progress_, percent); }

  // body(i) over every pixel index, reporting i / (stepFactor x step) + offset.
  template <class Body>
  void eachPixel(int stepFactor, int offset, Body&& body) {
    forEachProgressRun(n_, stepFactor * step_, offset, progress_, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) body(i);
    });
  }

  // L: the log brightness of each pixel's brightest colour byte.
  void measureBrightness() {
    forEachPixel(image_, layout_, 0, n_, [&](int i, const std::uint8_t* c) {
      lum_[i] = tables_.logBrightness[std::max({c[0], c[1], c[2]})];
    });
  }

  // Both blurs, reporting `midPercent` between rows and columns.
  void blur(float a, int midPercent) {
    blurRows(base_.data(), layout_.width, layout_.height, a);
    report(midPercent);
    blurColumns(base_.data(), layout_.width, layout_.height, a);
  }

  // The first base: the blurred log brightness pulled towards its mean.
  void smoothBase(float a) {
    const float m = meanOf(base_.data(), n_);
    blur(a, 25);
    const float wb = 0.99f * (1.0f - 0.6f);
    const float meanTerm = m * 0.6f;
    for (int i = 0; i < n_; ++i) base_[i] = base_[i] * wb + meanTerm;
    report(30);
  }

  void applyGain(float p) {
    forEachProgressRun(n_, 5 * step_, 80, progress_, [&](int begin, int end) {
      forEachPixel(image_, layout_, begin, end, [&](int i, std::uint8_t* c) {
        const float t = base_[i] < p ? memos_.exp(base_[i] - p - lum_[i]) : memos_.exp(-lum_[i]);
        const float w = tables_.weight[c[0]] + tables_.weight[c[1]] + tables_.weight[c[2]];
        const float gain = t + (1.0f - t) * w;
        for (int k = 0; k < 3; ++k) c[k] = scaledByte(c[k], gain);
      });
    });
  }

  std::uint8_t* image_;
  const LdrLayout& layout_;
  const int n_;
  const int step_;
  ToneMemos& memos_;
  const LdrProgressFn progress_;
  const LdrToneTables& tables_;
  ScratchArray<float> lum_;   // L
  ScratchArray<float> base_;  // B: the base, then the compressed detail
};

}  // namespace

int LdrToneMapper::run(std::uint8_t* dst, const std::uint8_t* src, const LdrLayout& layout, double amount,
                       LdrProgressFn progress) {
  if (!(amount >= 0.0)) amount = 0.0;  // NaN included
  if (amount > 100.0) amount = 100.0;
  if (!validLayout(dst, src, layout)) return kInvalid;
  try {
    ToneMapping mapping(dst, layout, memos_, progress);
    std::memcpy(dst, src, (std::size_t(layout.channels) * layout.width + layout.rowPadding) * layout.height);
    memos_.beginCall();
    mapping.run(amount);
    return 0;
  } catch (const std::bad_alloc&) {
    return kInvalid;
  }
}

}  // namespace trevasc
