#include "counting_hobrin.h"

#include "ormwell/ormwell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
