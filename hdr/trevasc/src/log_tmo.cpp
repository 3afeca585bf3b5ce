/*
 * Takes two passes: the first finds the log range of the pixel maxima, the second maps each
 * channel through it. The range must be complete before the first code is written, since every
 * output depends on it.
 */
#include "log_tmo.h"

#include "progress.h"
#include "trevasc/inverted_float16.hpp"

#include <cmath>

namespace trevasc {
namespace {

// Keeps the logarithm of a zero sample finite, about -46.
constexpr float kEps = 1e-20f;

struct LogRange {
  float lnMin;
  float range;

  // With pixel maxima from 0.01 to 1.0, a channel of 0.1 maps to ln 10 / ln 100 = 0.5. One below
  // 0.01 goes negative and is left for the encoder to clamp.
  float map(float v) const {
    const float above = std::log(v + kEps) - lnMin;
    if (range == 0.0f) return above < 0.0f ? 0.0f : 0.5f;  // a flat image has no scale to divide by
    return above / range;
  }
};

LogRange pixelMaximumRange(const HdrPlanes& p, LdrProgressFn progress) {
  float largest = 0.0f, smallest = 1000000.0f;
  forEachProgressRun(p.n, progressStep(p.n, 20), 0, progress, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      float m = decodeInvertedFloat16(p.in[1][i]);
      const float v0 = decodeInvertedFloat16(p.in[0][i]);
      if (v0 > m) m = v0;
      const float v2 = decodeInvertedFloat16(p.in[2][i]);
      if (v2 > m) m = v2;
      if (m > largest) largest = m;
      if (m < smallest) smallest = m;
    }
  });
  const float lnMax = std::log(largest + kEps);
  const float lnMin = std::log(smallest + kEps);
  return {lnMin, lnMax - lnMin};
}

}  // namespace

void logTmo(const HdrPlanes& planes, LdrProgressFn progress) {
  const LogRange range = pixelMaximumRange(planes, progress);
  forEachProgressRun(planes.n, progressStep(planes.n, 80), 20, progress, [&](int begin, int end) {
    for (int i = begin; i < end; ++i)
      for (int c = 0; c < 3; ++c)
        planes.out[c][i] = encodeInvertedFloat16(range.map(decodeInvertedFloat16(planes.in[c][i])));
  });
}

}  // namespace trevasc
