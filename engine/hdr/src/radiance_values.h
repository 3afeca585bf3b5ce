// Radiance as the tone mapping reads it from a merged image.
#pragma once

#include <algorithm>
#include <limits>

namespace Zal::hdr {

// Radiance that is not a positive finite number counts as black: one infinite pixel would
// otherwise take the whole luminance range.
// Both tests are made, without a branch, so that loops of it can run on vectors.
inline float sanitised(float v) { return (v > 0.0f) & (v <= std::numeric_limits<float>::max()) ? v : 0.0f; }

// The brightest of a pixel's three channels.
inline float brightestRadiance(const float* px) {
  return std::max(std::max(sanitised(px[0]), sanitised(px[1])), sanitised(px[2]));
}

}  // namespace Zal::hdr
