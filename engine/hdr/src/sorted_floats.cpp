#include "sorted_floats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Zal::hdr {

namespace {

constexpr int kDigitBits = 11;
constexpr int kDigits = 3;  // 33 bits cover a 32-bit key
constexpr std::uint32_t kDigitMask = (1u << kDigitBits) - 1;
constexpr std::uint32_t kSign = 0x80000000u;

// Keys whose unsigned order is the floats' order: negative values have every bit flipped, the others
// only their sign.
std::uint32_t keyOf(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  return bits & kSign ? ~bits : bits | kSign;
}

float valueOf(std::uint32_t key) { return std::bit_cast<float>(key & kSign ? key & ~kSign : ~key); }

bool needsComparisons(const std::vector<float>& values) {
  bool negativeZero = false, positiveZero = false;
  for (float v : values) {
    if (std::isnan(v)) return true;
    if (v == 0.0f) (std::signbit(v) ? negativeZero : positiveZero) = true;
  }
  return negativeZero && positiveZero;
}

}  // namespace

std::vector<float> sortedFloats(std::vector<float> values) {
  if (needsComparisons(values)) {
    std::sort(values.begin(), values.end());
    return values;
  }
  std::vector<std::uint32_t> keys(values.size()), spare(values.size());
  std::transform(values.begin(), values.end(), keys.begin(), keyOf);
  // Least significant digit first; each pass keeps the order of equal digits.
  for (int digit = 0; digit < kDigits; ++digit) {
    const int shift = digit * kDigitBits;
    std::array<std::size_t, kDigitMask + 1> start{};
    for (std::uint32_t key : keys) ++start[(key >> shift) & kDigitMask];
    std::size_t at = 0;
    for (std::size_t& s : start) at += std::exchange(s, at);
    for (std::uint32_t key : keys) spare[start[(key >> shift) & kDigitMask]++] = key;
    keys.swap(spare);
  }
  std::transform(keys.begin(), keys.end(), values.begin(), valueOf);
  return values;
}

}  // namespace Zal::hdr
