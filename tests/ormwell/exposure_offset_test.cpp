#include "counting_hobrin.h"
#include "exposure_offset.h"
#include "numerics.h"

#include "ormwell/ormwell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// A plane spanning 1e-3 .. 1e3 on a logarithmic ramp.
std::vector<float> logRamp(int n) {
  std::vector<float> lum(n);
  for (int j = 0; j < n; ++j) lum[j] = float(std::pow(10.0, -3.0 + 6.0 * j / (n - 1)));
  return lum;
}

float offsetOf(std::vector<float>& lum, double stops, float maxLum, float floor, float& minLum) {
  return bestGuessOffset(stops, &minLum, maxLum, floor, int(lum.size()), 1, 0, 0, 0, lum.data());
}

// The spread as one pass over the plane in order takes it: each logarithm counted in its bin of the
// whole histogram and added to the sum in turn.
ormwell::LogSpread spreadInOnePass(const std::vector<float>& lum, float lnMin, float lnMax) {
  std::vector<std::int32_t> H(ormwell::kLogHistogramCounters, 0);
  const float range = lnMax - lnMin;
  double total = 0.0;
  for (const float v : lum) {
    const float l = ormwell::lnFloat(v + ormwell::kTinyOffset);
    const float t = range > 0.0f ? (l - lnMin) / range * 1023.0f : 0.0f;
    ++H[std::size_t(ormwell::clampedIndex(double(t) + 0.5, int(H.size()) - 1))];
    total += l;
  }
  const std::int64_t c = std::int64_t(lum.size() / 100);
  std::int64_t sum = 0;
  int j = 0;
  while (j <= 1023 && sum < c) sum += H[std::size_t(j++)];
  const double low = std::max(double(lnMin), lnMin + double(range) * j / 1023.0);
  sum = 0;
  j = 1023;
  while (j >= 0 && sum < c) sum += H[std::size_t(j--)];
  const double high = std::min(double(lnMax), lnMin + double(range) * j / 1023.0);
  return {total / double(lum.size()), low, high};
}

// Random planes of several sizes (pieces of the parallel passes and a short last one), with
// values beyond the range's ends, NaN and a range of nothing: the bits of one pass in order.
TEST(LogSpread, GivesTheBitsOfOnePassInOrder) {
  std::mt19937 random(45);
  for (const std::size_t n : {std::size_t(1), std::size_t(1000), std::size_t(65536), std::size_t(300001)}) {
    for (const bool flat : {false, true}) {
      std::vector<float> lum(n);
      std::lognormal_distribution<float> spread(0.0f, 3.0f);
      for (float& v : lum) v = spread(random);
      if (n > 10) {
        lum[n / 3] = std::numeric_limits<float>::quiet_NaN();
        lum[n / 2] = 1e30f;  // above the range's top
        lum[n / 5] = 0.0f;   // below its bottom
      }
      const float lnMin = flat ? 0.5f : -4.0f, lnMax = flat ? 0.5f : 6.0f;
      const ormwell::LogSpread expected = spreadInOnePass(lum, lnMin, lnMax);
      std::vector<std::int32_t> H(ormwell::kLogHistogramCounters, 0);
      std::vector<float> logs(n);
      const ormwell::LogSpread actual = ormwell::measureLogSpread(lum.data(), n, lnMin, lnMax, H.data(), logs.data());
      const auto bits = [](const ormwell::LogSpread& s) {
        return std::vector<std::uint64_t>{std::bit_cast<std::uint64_t>(s.mean), std::bit_cast<std::uint64_t>(s.low),
                                          std::bit_cast<std::uint64_t>(s.high)};
      };
      EXPECT_EQ(bits(actual), bits(expected)) << n << (flat ? " flat" : "");
    }
  }
}

TEST(BestGuessOffset, RaisesThePlaneToTheBoundTenStopsBelowTheMaximum) {
  auto lum = logRamp(1000);
  float minLum = 0.0f;
  const float offset = offsetOf(lum, 10.0, 1000.0f, 0.001f, minLum);
  EXPECT_EQ(minLum, 0.9765625f);
  for (float v : lum) EXPECT_GE(v, 0.9765625f);
  EXPECT_EQ(lum.front(), 0.9765625f);
  EXPECT_EQ(lum.back(), 1000.0f);
  EXPECT_TRUE(std::isfinite(offset));
  EXPECT_GE(offset, -0.9765625f);
  ormwell_test::expectAllBlocksReturned();
}

TEST(BestGuessOffset, TakesTheFloorWhenItLiesAboveTheRange) {
  auto lum = logRamp(1000);
  float minLum = 0.0f;
  offsetOf(lum, 10.0, 1000.0f, 5.0f, minLum);
  EXPECT_EQ(minLum, 5.0f);
  EXPECT_EQ(lum.front(), 5.0f);
}

TEST(BestGuessOffset, AFlatPlaneWithoutRangeOrSlopeGivesAFiniteOffset) {
  // No stops: the bound is the maximum itself, every value sits in one bin and Newton's step has a
  // zero derivative.
  std::vector<float> lum(300, 7.0f);
  float minLum = 0.0f;
  const float offset = offsetOf(lum, 0.0, 7.0f, 0.0f, minLum);
  EXPECT_EQ(minLum, 7.0f);
  EXPECT_TRUE(std::isfinite(offset));
}

TEST(BestGuessOffset, WithoutAHistogramBlockLeavesEverythingAsItWas) {
  auto lum = logRamp(100);
  const auto before = lum;
  float minLum = -1.0f;
  {
    ormwell_test::HobrinRefusal refuse(0);
    EXPECT_EQ(offsetOf(lum, 10.0, 1000.0f, 0.001f, minLum), 0.0f);
  }
  EXPECT_EQ(minLum, -1.0f);
  EXPECT_EQ(lum, before);
}

TEST(AverageBrightness, MapsSamplesLogarithmicallyOntoZeroTo255) {
  const std::vector<std::uint16_t> black(4, 0), white(4, 65535), half{0, 0, 65535, 65535};
  const std::uint16_t* images[] = {black.data(), white.data(), half.data()};
  double avg[3] = {0.0, 0.0, 0.0};
  recomputeAvgBrightness(images, avg, 3, 2, 2);
  EXPECT_EQ(avg[0], 0.0);
  EXPECT_EQ(avg[1], 255.0);
  EXPECT_EQ(avg[2], 127.5);
}

TEST(AverageBrightness, GivesASingleImage128WithoutReadingIt) {
  const std::uint16_t* images[] = {nullptr};
  double avg = 5.0;
  recomputeAvgBrightness(images, &avg, 1, 100, 100);
  EXPECT_EQ(avg, 128.0);
}

}  // namespace
