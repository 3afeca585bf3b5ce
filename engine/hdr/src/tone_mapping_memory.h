// The working memory of the tone mapping: the luminance plane, the three ratio planes of
// Ormwell's colour transform and the luminance sample of the histogram operators' range. A merge takes at least this much, so that the tone mapping of its
// result finds a block of touched pages waiting.
#pragma once

#include <cstddef>

namespace Zal::hdr {

// The range is found from every this many luminances.
inline constexpr std::size_t kOffsetSampleStep = 4;

inline constexpr std::size_t offsetSampleSize(std::size_t pixels) {
  return (pixels + kOffsetSampleStep - 1) / kOffsetSampleStep;
}

inline constexpr std::size_t toneMappingBytes(std::size_t pixels) {
  return (4 * pixels + offsetSampleSize(pixels)) * sizeof(float);
}

}  // namespace Zal::hdr
