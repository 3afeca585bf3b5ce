// A picture's pixel by its brightest channel: the level the tone-mapping steps after the operators
// read and set, keeping each pixel's colour ratios.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Zal::hdr {

inline float brightestOf(const std::uint8_t* px) { return float(std::max({px[0], px[1], px[2]})); }

inline std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Gives the pixel (3 bytes) the brightest level `to`; a black pixel has no ratios and is lifted as a grey.
inline void setBrightest(std::uint8_t* px, float to) {
  const float l = brightestOf(px);
  if (l >= 1.0f) {
    const float gain = to / l;
    for (int c = 0; c < 3; ++c) px[c] = toByte(float(px[c]) * gain);
  } else {
    for (int c = 0; c < 3; ++c) px[c] = toByte(float(px[c]) + to - l);
  }
}

}  // namespace Zal::hdr
