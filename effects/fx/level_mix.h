#pragma once
// One pixel of a tilt-shift render: the rows of the levels at the pixel's state row, mixed by its
// amount of blur. The amount moves linearly from level 0 to level 1 below 2^(16 - top), then one
// level per doubling, reaching the top level near 32768.
#include "fx/bspline_weights.h"
#include "pixel/core/pixel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace faldrex {

constexpr int kMaxShiftLevels = 9;

// Where a level is resampled for one state column: the offsets in its row of the four samples
// around the column, and their weights.
struct ColumnTaps {
  std::array<std::uint32_t, 4> at;
  BsplineWeights weights;
};
using ColumnPlan = std::vector<ColumnTaps>;

// The taps of level k (1 to 8), width pixels wide, for every state column 0 to stateWidth - 1.
inline ColumnPlan planColumns(int k, int width, int stateWidth, const BsplineTable& table) {
  ColumnPlan plan(static_cast<std::size_t>(stateWidth));
  for (int sx = 0; sx < stateWidth; ++sx) {
    const auto taps = bsplineTaps(sx >> k, width);
    plan[std::size_t(sx)] = {{std::uint32_t(3 * taps[0]), std::uint32_t(3 * taps[1]), std::uint32_t(3 * taps[2]),
                              std::uint32_t(3 * taps[3])},
                             table.at((sx << (8 - k)) & 255)};
  }
  return plan;
}

struct LevelRows {
  int top = 0;  // the most blurred level in use, 0 to 8
  std::array<const std::uint16_t*, kMaxShiftLevels> rows{};
  std::array<const ColumnTaps*, kMaxShiftLevels> plans{};  // from level 1 on
};

// Level k (1 to 8) resampled at state column sx, per channel.
FALDREX_PIXEL_INLINE void sampleLevel(const LevelRows& levels, int k, int sx, std::uint32_t (&out)[3]) {
  const ColumnTaps& taps = levels.plans[std::size_t(k)][sx];
  const std::uint16_t* row = levels.rows[std::size_t(k)];
  const std::uint16_t *s0 = row + taps.at[0], *s1 = row + taps.at[1], *s2 = row + taps.at[2], *s3 = row + taps.at[3];
  for (int c = 0; c < 3; ++c) out[c] = bsplineMix(taps.weights, s0[c], s1[c], s2[c], s3[c]);
}

// The pixel at state column sx for amount v (0 to 32767; 0 when top is 0). out may be level 0's own
// pixel (sharpInPlace), which an amount of 0 then leaves as it is.
FALDREX_PIXEL_INLINE void mixLevels(const LevelRows& levels, std::uint32_t v, int sx, std::uint16_t* out,
                                    bool sharpInPlace) {
  const int g = v < 256 ? 0 : std::bit_width(v) - 8;  // 0 to 7: one step per doubling
  const int n = g + levels.top - 8;
  std::uint32_t lo[3], hi[3];
  if (n > 0) {
    const int t = g + 7;
    const std::uint32_t past = v - (1u << t);
    sampleLevel(levels, n, sx, lo);
    sampleLevel(levels, n + 1, sx, hi);
    for (int c = 0; c < 3; ++c) out[c] = std::uint16_t((lo[c] * ((1u << t) - past) + hi[c] * past) >> t);
    return;
  }
  const std::uint16_t* sharp = levels.rows[0] + 3 * sx;
  if (v == 0) {
    if (!sharpInPlace) std::copy_n(sharp, 3, out);
    return;
  }
  const int nearShift = 16 - levels.top;
  sampleLevel(levels, 1, sx, hi);
  for (int c = 0; c < 3; ++c) out[c] = std::uint16_t((sharp[c] * ((1u << nearShift) - v) + hi[c] * v) >> nearShift);
}

}  // namespace faldrex
