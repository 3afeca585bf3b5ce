// The curve shared by the histogram operators: 1024 bins of log luminance mapped to 256 levels by
// splitting the cumulative histogram recursively into halves, eight times.
#pragma once

#include "progress.h"

#include <array>
#include <cstdint>

namespace ormwell {

inline constexpr int kLevelBins = 1024;

using LevelMap = std::array<int, kLevelBins>;

// The split bin of the interval (lo, hi] of the cumulative histogram H: x = 0 gives two bins below
// the first bin that reaches the middle of the population, x = 1 the arithmetic middle.
int split(int lo, int hi, const std::int32_t* H, double x);

// Builds the level of each bin from the cumulative counts H[0..1023] with split strength x.
// `progress`, when given, receives 50 after the first split and 70 before the fifth stage.
LevelMap buildLevelMap(const std::int32_t* H, double x, const Progress* progress);

}  // namespace ormwell
