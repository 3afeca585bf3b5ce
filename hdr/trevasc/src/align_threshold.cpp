#include "align_threshold.h"

#include <algorithm>

namespace trevasc {

void LevelHistogram::add(const std::uint8_t* values, int count) {
  // Four partial histograms keep successive equal values from waiting on each other.
  std::array<std::array<std::int64_t, 256>, 4> partial{};
  int i = 0;
  for (; i + 4 <= count; i += 4)
    for (int lane = 0; lane < 4; ++lane) ++partial[std::size_t(lane)][values[i + lane]];
  for (; i < count; ++i) ++partial[0][values[i]];
  for (std::size_t level = 0; level < 256; ++level)
    bins_[level] += partial[0][level] + partial[1][level] + partial[2][level] + partial[3][level];
  total_ += count;
}

void LevelHistogram::add(const double* values, int count) {
  for (int i = 0; i < count; ++i) ++bins_[std::size_t(std::clamp(int(values[i]), 0, 255))];
  total_ += count;
}

int LevelHistogram::threshold(double quantile) const {
  const double target = quantile * double(total_);
  std::int64_t sum = 0;
  int level = -1;
  while (sum < target && level < 255) sum += bins_[std::size_t(++level)];
  return level;
}

}  // namespace trevasc
