// The colour steps of the local envelope operator, pixel by pixel. First the logarithm of each
// pixel's brightest channel, scaled, through T3. Last the level stretched between its envelopes,
// the colour channels through T1 scaled to it, as bytes via T2, written in reversed channel order.
// Each pixel goes through all the steps at once, so that no plane of its colours is kept.
#pragma once

#include "numerics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ormwell {

inline constexpr int kUnitLast = 100000;  // the last entry of T1, T2 and T3
inline constexpr float kLowestWeight = 1e-8f;
inline constexpr float kLogOfZero = -18.420681f;

inline int unitIndex(float v) { return clampedIndex(double(v) * 100000.0, kUnitLast); }

// The colour of pixel j of n, channel order reversed into (plane 2, plane 1, plane 0). Part of
// every per-pixel loop, never a call of its own.
[[gnu::always_inline]] inline void colourAt(const float* ratio, const float* lum, std::size_t n, std::size_t j,
                                            float* c) {
  c[0] = ratio[2 * n + j] * lum[j];
  c[1] = ratio[n + j] * lum[j];
  c[2] = ratio[j] * lum[j];
}

inline float brightest(const float* c) { return std::max(std::max(c[0], c[1]), c[2]); }

// What every row of the picture shares.
struct ColourPlanes {
  const float* ratio;  // three planes of n
  const float* lum;
  std::size_t n;
  float scale;   // the colours' maximum; they are divided by it when it is positive
  const float* level;
  const float* lower;
  const float* upper;
  float lowest;  // of the lower envelope
  const float* T1;
  const std::uint8_t* T2;
};

enum class ColourForm { Generic, Avx2 };

// The form this processor runs best; both give the same bytes.
ColourForm fastestColourForm();

// Pixels [first, first + count) of the ratio and luminance planes (three and one of n): the
// brightest channel of each colour times `inverse`, through T3 (black to kLogOfZero), into both
// `L` and `B`.
void levelLogsGeneric(const float* ratio, const float* lum, std::size_t n, float inverse, const float* T3,
                      std::size_t first, std::size_t count, float* L, float* B);
void levelLogsAvx2(const float* ratio, const float* lum, std::size_t n, float inverse, const float* T3,
                   std::size_t first, std::size_t count, float* L, float* B);

// Pixels [first, first + count) of the planes (one row at most) as bytes at `to`.
void colourBytesGeneric(const ColourPlanes& p, std::size_t first, std::size_t count, std::uint8_t* to);
void colourBytesAvx2(const ColourPlanes& p, std::size_t first, std::size_t count, std::uint8_t* to);

inline void levelLogs(const float* ratio, const float* lum, std::size_t n, float inverse, const float* T3,
                      std::size_t first, std::size_t count, float* L, float* B, ColourForm form) {
  (form == ColourForm::Avx2 ? levelLogsAvx2 : levelLogsGeneric)(ratio, lum, n, inverse, T3, first, count, L, B);
}

inline void colourBytes(const ColourPlanes& p, std::size_t first, std::size_t count, std::uint8_t* to,
                        ColourForm form) {
  (form == ColourForm::Avx2 ? colourBytesAvx2 : colourBytesGeneric)(p, first, count, to);
}

}  // namespace ormwell
