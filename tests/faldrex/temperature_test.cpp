/*
 * Checks the model that links colour temperature and tint to a light colour, in both directions,
 * and the functions built on it. A round trip is close but not exact: 5000 K comes back as
 * 4999.98. Colours that give no usable ratio yield the neutral pair 6504 and 1.0, which differs
 * from the 6504.654 computed for white, so the tests can tell a fallback from a result.
 */
#include "faldrex/faldrex.h"
#include "ipl_image.h"
#include "pt/temperature.h"

#include <gtest/gtest.h>

#include <tuple>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;

// Both start at -1, which marks an output that was never written.
struct TempTint {
  double temperature = -1, tint = -1;
};

TempTint toTemp(double r, double g, double b) {
  TempTint t;
  rgbToTempTint(r, g, b, &t.temperature, &t.tint);
  return t;
}

TEST(TemperatureModel, LightColourOfTheNeutralTemperature) {
  const LightColour c = tempTintToRgb(6504, 1.0);
  EXPECT_NEAR(c.r, 0.99907, 1e-5);
  EXPECT_EQ(c.g, 1.0);
  EXPECT_NEAR(c.b, 0.99896, 1e-5);
  const LightColour low = tempTintToRgb(1000, 1.0);  // clamped to 1200 K
  EXPECT_NEAR(low.g, 0.0814, 1e-4);
  // Blue falls below 0 at the warm end, so code that uses the colour must allow for negative
  // values.
  EXPECT_NEAR(low.b, -0.0048, 1e-4);
}

TEST(TemperatureModel, InverseFindsTemperatureAndTint) {
  TempTint t = toTemp(1, 1, 1);
  EXPECT_NEAR(t.temperature, 6504.654, 1e-3);
  EXPECT_NEAR(t.tint, 1.00096, 1e-5);

  const LightColour c5000 = tempTintToRgb(5000, 1.0);
  t = toTemp(c5000.r, c5000.g, c5000.b);
  EXPECT_NEAR(t.temperature, 4999.98, 0.01);
  EXPECT_NEAR(t.tint, 1.00005, 1e-5);

  const LightColour c3000 = tempTintToRgb(3000, 1.2);
  t = toTemp(c3000.r, c3000.g, c3000.b);
  EXPECT_NEAR(t.temperature, 3000.14, 0.01);
  EXPECT_NEAR(t.tint, 1.1999, 1e-4);

  // Ratios beyond the model's ends settle at the clamped ends.
  t = toTemp(1, 0.5, -0.01);
  EXPECT_EQ(t.temperature, 1200);
  t = toTemp(0.2, 0.5, 1);
  EXPECT_EQ(t.temperature, 12000);
}

TEST(TemperatureModel, ColoursWithoutRedOrGreenGiveTheNeutralPair) {
  // NaN makes r <= 0 false, so a guard written that way would let the last triple through.
  for (auto [r, g, b] : {std::tuple{0.0, 1.0, 1.0}, {1.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, {std::nan(""), 1.0, 1.0}}) {
    const TempTint t = toTemp(r, g, b);
    EXPECT_EQ(t.temperature, 6504.0);
    EXPECT_EQ(t.tint, 1.0);
  }
  double temperature = 0, tint = 0;
  ptBalanceToTemp(200, 0, 0, &temperature, &tint);  // no red
  EXPECT_EQ(temperature, 6504.0);
  ptColorToTemp(255, 255, 255, &temperature, &tint);
  EXPECT_NEAR(temperature, 6504.654, 1e-3);
}

struct BalanceCase {
  double temperature, tint;
  std::tuple<int, int, int> in, out;
};

TEST(TemperatureModel, TempToBalanceTriples) {
  // Red is -100 at both 3000 K and 1200 K while blue climbs to 201, so results are held at -100
  // below but not at 100 above. The last row shows that the incoming triple counts too.
  const BalanceCase cases[] = {
      {6504, 1.0, {0, 0, 0}, {1, 0, 1}},
      {3000, 1.0, {0, 0, 0}, {-100, 56, 156}},
      {12000, 1.0, {0, 0, 0}, {60, 18, -77}},
      {1200, 1.0, {0, 0, 0}, {-100, 176, 201}},
      {800, 1.0, {0, 0, 0}, {-100, 176, 201}},    // below the range: as 1200 K
      {20000, 1.0, {0, 0, 0}, {60, 18, -77}},     // above: as 12000 K
      {6504, 1.0, {-100, -100, -100}, {-79, -80, -79}},
  };
  for (const BalanceCase& c : cases) {
    // Works on a copy, since the call reads and overwrites the triple through the pointers and the
    // table is const.
    auto [r, g, b] = c.in;
    ptTempToBalance(c.temperature, c.tint, &r, &g, &b);
    EXPECT_EQ(std::make_tuple(r, g, b), c.out) << c.temperature;
  }
  ptTempToBalance(5000, 1.0, nullptr, nullptr, nullptr);
}

TEST(TemperatureModel, PickTempAveragesTheClippedSquare) {
  // Left columns warm, right columns cool; the square at the corner sees only 2 x 2 warm pixels.
  IplPtr image = makeImage(6, 4, IPL_DEPTH_8U, 3, [](int x, int, int c) {
    // Channels are in blue, green, red order, while ptColorToTemp below takes red first: 220, 160,
    // 90.
    const int warm[3] = {90, 160, 220}, cool[3] = {220, 180, 120};
    return x < 3 ? warm[c] : cool[c];
  });
  TempTint picked, expected;
  ptPickTemp(image.get(), 0, 0, 1, &picked.temperature, &picked.tint);
  ptColorToTemp(220, 160, 90, &expected.temperature, &expected.tint);
  EXPECT_DOUBLE_EQ(picked.temperature, expected.temperature);
  EXPECT_DOUBLE_EQ(picked.tint, expected.tint);
  // Rules out that both calls merely fell back to the neutral 6504.
  EXPECT_LT(picked.temperature, 5000);

  TempTint outside;
  // The square from 98 to 102 misses the 6 x 4 image; with no pixel to average, the neutral pair
  // is written.
  ptPickTemp(image.get(), 100, 100, 2, &outside.temperature, &outside.tint);
  EXPECT_EQ(outside.temperature, 6504.0);
  EXPECT_EQ(outside.tint, 1.0);

  IplPtr black = makeImage(4, 4);
  TempTint dark;
  ptPickTemp(black.get(), 1, 1, 1, &dark.temperature, &dark.tint);
  EXPECT_EQ(dark.temperature, 6504.0);

  // An image of the wrong format leaves the outputs alone, unlike the black one, which gives the
  // neutral pair.
  IplPtr grey = makeImage(4, 4, IPL_DEPTH_8U, 1);
  TempTint rejected;
  ptPickTemp(grey.get(), 1, 1, 1, &rejected.temperature, &rejected.tint);
  EXPECT_EQ(rejected.temperature, -1);  // untouched
  ptPickTemp(nullptr, 1, 1, 1, &rejected.temperature, &rejected.tint);
  EXPECT_EQ(rejected.tint, -1);
}

}  // namespace
}  // namespace faldrex
