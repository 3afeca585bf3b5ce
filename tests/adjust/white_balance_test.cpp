// The white balance's mappings between kelvin, tint, slider positions and balance sliders.
#include "white_balance.h"

#include <gtest/gtest.h>

using namespace tarnwick::adjust;

TEST(WhiteBalance, PositionsAndKelvinMapBothWays) {
  struct Case {
    int temperature, tint;
    double kelvin, tintValue;
  };
  for (const Case& c : {Case{4500, 550, 6504, 1.001}, Case{0, 0, 3000, 0.5}, Case{9000, 1100, 12000, 1.6},
                        Case{2250, 825, 4752, 1.3005}}) {
    SCOPED_TRACE(c.temperature);
    EXPECT_DOUBLE_EQ(kelvinOf(c.temperature), c.kelvin);
    EXPECT_DOUBLE_EQ(tintOf(c.tint), c.tintValue);
    // Positions truncate, so compare with a hair above the exact value.
    EXPECT_EQ(positionsOf(c.kelvin + 1e-6, c.tintValue + 1e-9), (SColourPositions{c.temperature, c.tint}));
  }
  // Truncation toward zero, also below the range.
  EXPECT_EQ(positionsOf(3000.5, 0.5009), (SColourPositions{0, 0}));
  EXPECT_EQ(positionsOf(2999, 0.49), (SColourPositions{-1, -10}));
}

TEST(WhiteBalance, BalanceSlidersFollowTheTemperature) {
  struct Case {
    SColourPositions pair;
    SBalance balance;
  };
  // The coldest setting asks more blue than the slider holds (156); the slider limits it.
  for (const Case& c : {Case{{4500, 550}, {0, 0, 0}}, Case{{0, 550}, {-100, 57, 156}}, Case{{9000, 550}, {60, 18, -77}}}) {
    SCOPED_TRACE(c.pair.temperature);
    const SBalance b = balanceOf(c.pair);
    EXPECT_EQ(b, c.balance) << b.red << " " << b.green << " " << b.blue;
  }
}

TEST(WhiteBalance, BalanceConvertsBackWithinTheSliderRanges) {
  // The balance of a setting gives that setting back, up to the model's resolution.
  for (SColourPositions pair : {SColourPositions{2000, 550}, SColourPositions{7000, 550}}) {
    const SColourPositions back = positionsOfBalance(balanceOf(pair));
    EXPECT_NEAR(back.temperature, pair.temperature, 60);
    EXPECT_NEAR(back.tint, pair.tint, 25);
  }
  // Extreme balances stay on the sliders.
  for (SBalance b : {SBalance{100, -100, -100}, SBalance{-100, 100, 100}, SBalance{-100, -100, 100}}) {
    const SColourPositions p = positionsOfBalance(b);
    EXPECT_TRUE(p.temperature >= 0 && p.temperature <= 9000 && p.tint >= 0 && p.tint <= 1100);
  }
}

TEST(WhiteBalance, PickedPixelsGiveClampedPositions) {
  struct Case {
    QRgb pixel;
    SColourPositions pair;
  };
  // Neutral pixels keep the neutral pair (the model's neutral tint of black lands one step lower);
  // a strongly blue or red pixel reaches the ends of the temperature slider.
  for (const Case& c : {Case{qRgb(128, 128, 128), {4500, 549}}, Case{qRgb(255, 255, 255), {4500, 549}},
                        Case{qRgb(0, 0, 0), {4500, 548}}}) {
    SCOPED_TRACE(c.pixel);
    const SColourPositions p = positionsOfPick(c.pixel);
    EXPECT_EQ(p, c.pair) << p.temperature << "/" << p.tint;
  }
  for (const Case& c : {Case{qRgb(40, 80, 255), {9000, 0}}, Case{qRgb(255, 120, 10), {0, 0}}}) {
    const SColourPositions p = positionsOfPick(c.pixel);
    EXPECT_EQ(p.temperature, c.pair.temperature);
    EXPECT_TRUE(p.tint >= 0 && p.tint <= 1100) << p.tint;
  }
}
