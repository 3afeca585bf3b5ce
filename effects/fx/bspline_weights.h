#pragma once
// The cubic B-spline through which the tilt-shift levels are resampled: for a position between two
// samples, given in 256ths of a sample (its phase), the weights of the four samples around it.
#include <array>
#include <cstdint>

#include "pixel/core/pixel.h"

namespace faldrex {

// Weights of the samples at offsets -1, 0, +1 and +2 from the position's sample.
using BsplineWeights = std::array<std::uint32_t, 4>;

class BsplineTable {
 public:
  // Phases 0 to 128, each entry summing to exactly 65536.
  BsplineTable();

  const std::array<std::uint16_t, 4>& entry(int phase) const { return rows_[std::size_t(phase)]; }

  // Phase 0 to 255; a phase above 128 is the mirror image of 256 - phase, its weights reversed.
  const BsplineWeights& at(int phase) const { return all_[std::size_t(phase)]; }

 private:
  std::array<std::array<std::uint16_t, 4>, 129> rows_;
  std::array<BsplineWeights, 256> all_;  // every phase, for the per-pixel resampling
};

// The indices of the four samples around sample j of n (n at least 3): index -1 reads 0; at the
// last sample the two after it read j and j - 1, at the last but one the second after it reads
// j + 1.
FALDREX_PIXEL_INLINE std::array<int, 4> bsplineTaps(int j, int n) {
  const int last = n - 1;
  if (j >= last) return {j - 1, j, j, j - 1};
  return {j > 0 ? j - 1 : 0, j, j + 1, j + 1 == last ? j + 1 : j + 2};
}

// The four samples at taps, weighted: (w0 s0 + w1 s1 + w2 s2 + w3 s3) >> 16, in 32 bits without
// overflow since the weights sum to 65536.
FALDREX_PIXEL_INLINE std::uint32_t bsplineMix(const BsplineWeights& w, std::uint32_t s0, std::uint32_t s1,
                                              std::uint32_t s2, std::uint32_t s3) {
  return (w[0] * s0 + w[1] * s1 + w[2] * s2 + w[3] * s3) >> 16;
}

}  // namespace faldrex
