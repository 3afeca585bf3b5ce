// The 16-bit channel code of Trevasc's HDR planes: bits 12 to 27 of an IEEE single-precision value
// in [2^-31, 2), complemented, so that larger values get smaller codes. Header-only so that the
// engine decodes merged planes with the very same code.
#pragma once

#include <bit>
#include <cstdint>

namespace trevasc {

inline std::uint16_t encodeInvertedFloat16(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if (bits & 0x80000000u) return 0xFFFF;  // negative values, -0.0, negative NaNs
  if (bits < 0x30000000u) return 0xFFFF;  // below 2^-31, zero and denormals
  if (bits > 0x3FFFFFFFu) return 0;       // 2.0 and above, infinity, positive NaNs
  return std::uint16_t(((bits >> 12) ^ 0x3FFFFu) & 0xFFFFu);
}

inline float decodeInvertedFloat16(std::uint16_t code) {
  return std::bit_cast<float>((std::uint32_t(code) ^ 0x3FFFFu) << 12);
}

}  // namespace trevasc
