#pragma once
// The statistics record of the auto-levels search, its result, and the levels-and-gamma record.
#include "pixel/core/pixel.h"

#include <array>
#include <cstdint>

namespace faldrex {

// Per channel 256 bins, in the order red, green, blue, and the number of pixels counted.
struct LevelsHistogram {
  std::array<std::array<std::int32_t, 256>, 3> bins{};
  std::int32_t count = 0;
};

inline void pxLevelsHistogramInit(LevelsHistogram& h) { h = LevelsHistogram{}; }

// p holds the raw bytes 0..255 of one pixel.
inline void pxHistogramAdd(const PixelQ15& p, LevelsHistogram& h) {
  ++h.bins[0][p.r];
  ++h.bins[1][p.g];
  ++h.bins[2][p.b];
  ++h.count;
}

// A levels stretch: scale in 1/1024 units (1024 keeps the tones), offset minus the black point in Q15.
struct AutoLevelsResult {
  int scale;
  int offset;
};

// Maps the black point to 0 and the white point to about 32768; nothing is clamped here.
inline void pxLevelsApply(PixelQ15& p, const AutoLevelsResult& l) {
  p.r = ((p.r + l.offset) * l.scale) >> 10;
  p.g = ((p.g + l.offset) * l.scale) >> 10;
  p.b = ((p.b + l.offset) * l.scale) >> 10;
}

// Black and white points on the 0..255 scale and a gamma exponent.
struct GammaLevels {
  int black;
  float gamma;
  int white;
};

// Note the argument order: black, white, gamma.
inline GammaLevels pxMakeGammaLevels(int black, int white, float gamma) { return {black, gamma, white}; }

}  // namespace faldrex
