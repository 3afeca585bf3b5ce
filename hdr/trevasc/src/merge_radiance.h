// The heart of the merge: each pixel's weighted mean radiance over the frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace trevasc {

// One frame's planes and exposure, copied out of the caller's record so that the compiler need not
// reload them after every store into the float planes.
struct MergeFrame {
  std::array<std::uint8_t*, 3> plane;
  float exposure;
};

using FloatPlanes = std::array<float*, 3>;
using CodePlanes = std::array<std::uint16_t*, 3>;

// The least weight sum of a measured pixel, and the least channel maximum.
inline constexpr float kTiny = 1e-20f;

// Pixels [begin, end): each one's weighted mean radiance into `out` (or -1 for a pixel saturated in
// every frame), `maxima` raised to the largest of each channel. With `wide` (on processors with
// AVX-512 only) eight pixels are taken at a time, with the same bits.
void mergeRadianceRun(const std::vector<MergeFrame>& frames, int begin, int end, const FloatPlanes& out,
                      std::array<float, 3>& maxima, bool wide);

// Whether this processor takes the merge eight pixels at a time.
bool mergesEightAtOnce();

// The pixels from `begin` on in groups of eight, as far as whole groups go; returns where they end.
// Only where mergesEightAtOnce().
int mergeRadianceEights(const std::vector<MergeFrame>& frames, int begin, int end, const FloatPlanes& out,
                        std::array<float, 3>& maxima);

// The codes of pixels i, i + 1, ... (before `end`): each radiance times `scale` as an
// InvertedFloat16, or the channel's `saturated` code for a pixel saturated in every frame; eight at
// a time with AVX2 (only where the processor has it). Stops before the last few and returns where
// it stopped.
int encodeEights(const FloatPlanes& value, int i, int end, float scale, const std::array<std::uint16_t, 3>& saturated,
                 const CodePlanes& out);

}  // namespace trevasc
