#pragma once
// Threshold bitmaps of the alignment: each pixel above or below the plane's quantile level, plus an
// exclusion map that drops the uncertain pixels within a band around the level.
#include "align_plane.h"

#include <array>
#include <cstdint>

namespace trevasc {

// Half width of the band of uncertain levels around the threshold.
constexpr int kExclusionBand = 4;

// Counts samples by their integer level (truncated; the pyramid's values stay within 0..255).
// Histograms of parts of a plane merge into the plane's.
class LevelHistogram {
 public:
  void add(const std::uint8_t* values, int count);
  void add(const double* values, int count);
  void merge(const LevelHistogram& other);
  // Takes away the counts of samples that `other` counted and this one did too.
  void subtract(const LevelHistogram& other);
  // The first level at which the cumulative count from level 0 reaches quantile x total.
  int threshold(double quantile) const;
  // The sum of the counted samples' levels.
  std::int64_t levelSum() const;

 private:
  // Four lanes keep successive equal values from waiting on each other.
  std::array<std::array<std::int64_t, 256>, 4> lanes_{};
  std::int64_t total_ = 0;
};

// Whether a value lies above the threshold, and whether it lies outside the exclusion band.
struct ThresholdTest {
  int level = 0;
  template <class Value>
  bool above(Value v) const {
    return v > level;
  }
  template <class Value>
  bool kept(Value v) const {
    return !(level - kExclusionBand <= v && v <= level + kExclusionBand);
  }
};

}  // namespace trevasc
