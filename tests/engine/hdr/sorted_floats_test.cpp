#include "sorted_floats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Zal::hdr::sortedFloats;

std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

// Random lists over the whole range of floats (both signs, tiny and huge magnitudes, infinities,
// repeats and one of the zeros) and lists with both zeros or NaN: each sorted as std::sort sorts it,
// bit for bit.
TEST(SortedFloats, GiveTheBitsOfStdSort) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::mt19937 random(45);
  const auto anyFloat = [&] {
    float v;
    do v = std::bit_cast<float>(std::uint32_t(random()));
    while (std::isnan(v));
    return v;
  };
  const struct {
    std::vector<float> planted;
    int size;
  } cases[] = {
      {{}, 0},
      {{0.0f}, 1},
      {{-0.0f, kInf, -kInf, 1e-45f, -1e-45f}, 5000},
      {{0.0f, 0.0f, 3.0f, 3.0f}, 70000},
      {{0.0f, -0.0f, 2.0f}, 3000},
      {{std::numeric_limits<float>::quiet_NaN(), 1.0f}, 3000},
  };
  for (const auto& c : cases) {
    std::vector<float> values(c.planted);
    // Every 7th value repeats an earlier one.
    while (int(values.size()) < c.size)
      values.push_back(values.size() % 7 == 0 && !values.empty() ? values[random() % values.size()] : anyFloat());
    std::shuffle(values.begin(), values.end(), random);
    std::vector<float> expected = values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bitsOf(sortedFloats(values)), bitsOf(expected)) << c.size;
  }
}

}  // namespace
