#pragma once
// Rows of a plane split into bands for parallel work: a few bands per core, none smaller than
// kBandPixels pixels, so that small planes stay on one thread.
#include "usable_cores.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace trevasc {

class RowBands {
 public:
  static constexpr std::int64_t kBandPixels = 1 << 16;

  RowBands(int width, int height) : height_(std::max(height, 0)) {
    const std::int64_t pixels = std::int64_t(std::max(width, 0)) * height_;
    const std::int64_t perCore = 4 * std::int64_t(tarnwick::usableCores());
    count_ = int(std::clamp<std::int64_t>(pixels / kBandPixels, 1, std::max<std::int64_t>(1, std::min<std::int64_t>(height_, perCore))));
  }

  int count() const { return count_; }
  int begin(int band) const { return int(std::int64_t(height_) * band / count_); }
  int end(int band) const { return begin(band + 1); }

 private:
  int height_;
  int count_;
};

// A band of rows [begin, end) of one of several planes: the bands of all planes form one list of
// tasks for a parallel loop.
struct PlaneBand {
  int plane;
  int begin;
  int end;
};

inline void appendBands(std::vector<PlaneBand>& tasks, int plane, int width, int height) {
  const RowBands bands(width, height);
  for (int b = 0; b < bands.count(); ++b) tasks.push_back({plane, bands.begin(b), bands.end(b)});
}

}  // namespace trevasc
