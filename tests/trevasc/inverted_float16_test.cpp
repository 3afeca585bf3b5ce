/*
 * Pins a 16-bit code for floats from 2^-31 up to just under 2, in which larger values get smaller
 * codes. Fixed values cover the encoder and its limits, the two end codes cover the decoder, and a
 * sweep ties both together.
 */
#include "trevasc/inverted_float16.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using trevasc::decodeInvertedFloat16;
using trevasc::encodeInvertedFloat16;

// The code matches bits 12 to 27 of the float, inverted: 1.0 is 0x3F800000, those bits are 0xF800,
// and the inverse is 0x07FF. Values from 2 up, including infinity, give 0; a negative sign gives
// 0xFFFF, even on a NaN.
TEST(InvertedFloat16, EncodesTheTableValues) {
  const struct {
    float value;
    std::uint16_t code;
  } cases[] = {
      {1.0f, 0x07FF},
      {0.5f, 0x0FFF},
      {2.0f, 0},
      {0.0f, 0xFFFF},
      {-0.0f, 0xFFFF},
      {-1.0f, 0xFFFF},
      {std::ldexp(1.0f, -32), 0xFFFF},
      {std::ldexp(1.0f, -31), 0xFFFF},
      {std::nextafter(std::ldexp(1.0f, -31), 0.0f), 0xFFFF},
      {std::numeric_limits<float>::infinity(), 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::quiet_NaN(), 0xFFFF},
      {std::numeric_limits<float>::denorm_min(), 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeInvertedFloat16(c.value), c.code) << c.value;
}

TEST(InvertedFloat16, DecodesTheEnds) {
  EXPECT_EQ(decodeInvertedFloat16(0), 2.0f - std::ldexp(1.0f, -11));
  EXPECT_EQ(decodeInvertedFloat16(0xFFFF), std::ldexp(1.0f, -31));
}

TEST(InvertedFloat16, RoundTripClearsTheLow12MantissaBitsAndIsMonotonic) {
  // A step of 0x1001 visits every code once, each time with other low mantissa bits.
  std::uint16_t previous = 0xFFFF;
  for (std::uint32_t bits = 0x30000000u; bits <= 0x3FFFFFFFu; bits += 0x1001u) {
    const float x = std::bit_cast<float>(bits);
    const std::uint16_t code = encodeInvertedFloat16(x);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(decodeInvertedFloat16(code)), bits & ~0xFFFu);
    // Equality is allowed because the first code, for 2^-31, is 0xFFFF and equals the starting
    // value of `previous`.
    EXPECT_LE(code, previous) << "a larger value got a larger code at " << x;
    previous = code;
  }
}

}  // namespace
