/*
 * Builds 16-bit keys from a float's bits and looks up three power functions in memo tables under
 * them.
 */
#include "tone_memos.h"

#include <bit>
#include <cmath>

namespace trevasc {

std::uint16_t powerKey(float x) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  return std::uint16_t(((((b >> 23) & 0xFFu) - 127u) << 8 & 0xFF00u) | ((b >> 15) & 0xFFu));
}

// The sign reaches the top bit: 1.0f gives key 0, -1.0f gives (0x17F - 127) * 128 = 0x8000.
std::uint16_t expKey(float x) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(x);
  return std::uint16_t(((((b >> 23) & 0x1FFu) - 127u) * 128u & 0xFF80u) | ((b >> 16) & 0x7Fu));
}

float ToneMemos::power(float x) {
  return power_.get(x, powerKey(x), [](float v) { return float(std::pow(double(v), -0.3125)); });
}

float ToneMemos::exp(float x) {
  return exp_.get(x, expKey(x), [](float v) { return std::pow(std::exp(v), 0.416667f); });
}

float ToneMemos::detail(float x) {
  return detail_.get(x, powerKey(x), [](float v) { return std::pow(std::fabs(v), 3.2f); });
}

}  // namespace trevasc
