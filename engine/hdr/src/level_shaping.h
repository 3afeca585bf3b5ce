// A gentle global shaping of display levels towards an even histogram, for operators whose levels
// crowd into a few bands (a sky and a garden) and leave the tones between them empty.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Zal::hdr {

struct LevelShaping {
  // Share of the equalising curve in the blend with the levels as they are.
  float share;
  // A band of levels is stretched at most this many times its even share of the range, so that a
  // flat sky or wall gets more levels without its noise being brought out.
  float stretchLimit;
  // ... and squeezed to no less than this share, so that sparse shadows are not crushed into black.
  float squeezeLimit;
};

// The histogram of levels (0..255) the curve is made from, in whole counts: counts of pieces of a
// plane added up in any order give the same histogram.
class LevelCounts {
 public:
  static constexpr int kBins = 1024;

  // Levels outside 0..255 are not counted.
  void add(float level) {
    if (level >= 0.0f && level <= kTop) ++counts_[std::size_t(std::min(int(level * kBinsPerLevel), kBins - 1))];
  }
  void add(const LevelCounts& other) {
    for (std::size_t k = 0; k < counts_.size(); ++k) counts_[k] += other.counts_[k];
  }
  std::int64_t operator[](int bin) const { return counts_[std::size_t(bin)]; }

  static constexpr float kTop = 255.0f;
  static constexpr float kBinsPerLevel = float(kBins) / kTop;

 private:
  std::array<std::int64_t, kBins> counts_{};
};

// The one monotonic curve of shapeLevels, made from the levels' histogram: 0 and 255 keep their
// places, values outside 0..255 (and all values, when none is inside) are left as they are.
class LevelCurve {
 public:
  LevelCurve(const LevelCounts& counts, const LevelShaping& shaping);

  float operator()(float v) const {
    if (!(shaped_ && v >= 0.0f && v < LevelCounts::kTop)) return v;
    const float at = v * LevelCounts::kBinsPerLevel;
    const int k = int(at);
    // Just below the top the product may round up to the last edge itself.
    if (k >= LevelCounts::kBins) return curve_[LevelCounts::kBins];
    const float t = at - float(k);
    return curve_[std::size_t(k)] + t * (curve_[std::size_t(k) + 1] - curve_[std::size_t(k)]);
  }

 private:
  bool shaped_ = false;
  std::array<float, LevelCounts::kBins + 1> curve_{};
};

// Reshapes `levels` (0..255, the operator's output before its colour transform) in place with the
// curve of their own histogram.
void shapeLevels(float* levels, std::size_t count, const LevelShaping& shaping);

}  // namespace Zal::hdr
