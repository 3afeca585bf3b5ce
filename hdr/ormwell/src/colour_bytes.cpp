#include "colour_bytes.h"

namespace ormwell {

ColourForm fastestColourForm() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? ColourForm::Avx2 : ColourForm::Generic;
}

void levelLogsGeneric(const float* ratio, const float* lum, std::size_t n, float inverse, const float* T3,
                      std::size_t first, std::size_t count, float* L, float* B) {
  for (std::size_t j = first; j < first + count; ++j) {
    float c[3];
    colourAt(ratio, lum, n, j, c);
    for (float& v : c) v *= inverse;
    const float m = brightest(c);
    L[j] = B[j] = m == 0.0f ? kLogOfZero : T3[unitIndex(m)];
  }
}

void colourBytesGeneric(const ColourPlanes& p, std::size_t first, std::size_t count, std::uint8_t* to) {
  // Local copies: a byte stored through `to` may alias any memory, so values read through `p`
  // would be read again after every byte.
  const float *r = p.ratio, *l = p.lum, *level = p.level, *lower = p.lower, *upper = p.upper, *t1 = p.T1;
  const std::uint8_t* t2 = p.T2;
  const std::size_t n = p.n;
  const float scale = p.scale, bottom = p.lowest;
  for (std::size_t j = first; j < first + count; ++j, to += 3) {
    const float low = lower[j] * 0.9f + bottom * 0.1f;
    // Where the envelopes meet the pixel is its own neighbourhood's top.
    const float width = upper[j] - low;
    const float stretched = width != 0.0f ? (level[j] - low) / width : 1.0f;
    float c[3];
    colourAt(r, l, n, j, c);
    if (scale > 0.0f)
      for (float& v : c) v /= scale;
    const float weight = std::max(t1[unitIndex(brightest(c))], kLowestWeight);
    const float g = stretched / weight;
    std::uint8_t bytes[3];
    for (int k = 0; k < 3; ++k) bytes[k] = t2[unitIndex(std::max(std::min(t1[unitIndex(c[k])] * g, 1.0f), 0.0f))];
    to[0] = bytes[2];
    to[1] = bytes[1];
    to[2] = bytes[0];
  }
}

}  // namespace ormwell
