/*
 * Tests the building blocks of the tone mapper in isolation: the recursive blur, the sampled
 * percentile, the memo tables for powers and exponentials, and the per-level lookup tables. The
 * expected numbers are worked out by hand or recomputed from the formula.
 */
#include "ldr_tone_tables.h"
#include "plane_quantile.h"
#include "recursive_blur.h"
#include "tone_memos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using trevasc::ldrToneTables;
using trevasc::ToneMemos;

// With 0.5 each value becomes the mean of itself and its already updated neighbour, first from the
// left, then from the right. Row 1 starts again from its own first value, so nothing leaks in from
// row 0.
TEST(RecursiveBlur, RunsForwardThenBackwardAlongEachRow) {
  std::vector<float> v{1, 0, 0, 0, 0, 2};  // two rows of three
  trevasc::blurRows(v.data(), 3, 2, 0.5f);
  // Row 0: forward 1, 0.5, 0.25, backward 0.6875, 0.375, 0.25. Row 1: forward 0, 0, 1, backward
  // 0.25, 0.5, 1.
  EXPECT_EQ(v, (std::vector<float>{0.6875f, 0.375f, 0.25f, 0.25f, 0.5f, 1.0f}));
}

TEST(RecursiveBlur, ColumnsAreRowsOfTheTransposedPlane) {
  const int width = 7, height = 5;
  std::vector<float> plane(width * height), transposed(width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      plane[y * width + x] = std::sin(float(x * 3 + y * y));
      transposed[x * height + y] = plane[y * width + x];
    }
  trevasc::blurColumns(plane.data(), width, height, 0.8f);
  // Width and height swap places for the transposed plane. The exact comparison below demands the
  // same arithmetic in the same order from both functions.
  trevasc::blurRows(transposed.data(), height, width, 0.8f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) EXPECT_EQ(plane[y * width + x], transposed[x * height + y]) << x << "," << y;
}

TEST(UpperPercentile, FindsTheValueBelowTheTopHundredthOfEvery256thSample) {
  // 1000 samples 0 .. 999 at every 256th index, other values far off: about ten samples lie above.
  const int width = 256, height = 1000;
  // With a width of 256 the samples are exactly column 0. Reading any other element would bring in
  // -1e6 and pull the result far out of the expected range.
  std::vector<float> plane(width * height, -1e6f);
  for (int k = 0; k < height; ++k) plane[k * 256] = float(k);
  const float p = trevasc::upperPercentile(plane.data(), width, height);
  EXPECT_GE(p, 988.0f);
  EXPECT_LE(p, 991.0f);
}

TEST(UpperPercentile, FlatSampleGivesItsValue) {
  // All eight samples are equal, so the range between smallest and largest is zero and the result
  // must still be exact.
  std::vector<float> plane(512 * 4, 0.75f);
  plane[1] = 100.0f;  // not a sample
  EXPECT_EQ(trevasc::upperPercentile(plane.data(), 512, 4), 0.75f);
}

TEST(ToneMemos, EveryArgumentWithTheSameKeyGetsTheFirstValue) {
  ToneMemos memos;
  const float near1 = std::nextafter(1.0f, 2.0f) + 1e-4f;  // same exponent and top mantissa bits as 1.0
  ASSERT_EQ(trevasc::powerKey(near1), trevasc::powerKey(1.0f));
  EXPECT_EQ(memos.power(1.0f), 1.0f);
  // The order matters: 1.0 was asked first, so its result is stored under the shared key and
  // returned for near1 as well.
  EXPECT_EQ(memos.power(near1), 1.0f);
  EXPECT_EQ(memos.detail(2.0f), std::pow(2.0f, 3.2f));
  EXPECT_EQ(memos.detail(-2.0f), std::pow(2.0f, 3.2f));  // |x|, and the sign is outside the key
  EXPECT_EQ(memos.power(0.0f), 0.0f);                    // +0.0 is answered without the table
  EXPECT_EQ(memos.exp(0.0f), 0.0f);
  EXPECT_EQ(memos.exp(-0.0f), 1.0f);  // -0.0 has bits, and e^0 = 1
}

TEST(ToneMemos, ExponentialForgetsAtEachCallThePowersDoNot) {
  ToneMemos memos;
  const float a = -1.0f, b = std::nextafter(-1.0f, -2.0f);  // one key, different values
  ASSERT_EQ(trevasc::expKey(a), trevasc::expKey(b));
  // 4.01 differs from 4.0 by less than the key resolves, so both use one entry.
  ASSERT_EQ(trevasc::powerKey(4.0f), trevasc::powerKey(4.01f));
  memos.beginCall();
  const float ea = memos.exp(a);
  const float p4 = memos.power(4.0f);
  memos.beginCall();
  // After beginCall() the entry stored for `a` is gone, so `b` is computed from its own value. The
  // power entry for 4.0 survives and still answers for 4.01.
  EXPECT_EQ(memos.exp(b), std::pow(std::exp(b), 0.416667f));
  EXPECT_NE(memos.exp(b), ea);
  EXPECT_EQ(memos.power(4.01f), p4);
}

// The values fit the float's bits minus those of 1.0, shifted right by 15 for powerKey and by 16
// for expKey, cut to 16 bits. For 1.5 the difference is 0x400000, giving 0x80 and 0x40. The
// shorter mantissa leaves expKey room for the sign.
TEST(ToneMemos, KeysSeparateSignExponentAndLeadingMantissa) {
  EXPECT_EQ(trevasc::powerKey(1.0f), 0x0000);
  EXPECT_EQ(trevasc::powerKey(1.5f), 0x0080);
  EXPECT_EQ(trevasc::powerKey(0.5f), 0xFF00);
  EXPECT_EQ(trevasc::expKey(1.0f), 0x0000);
  EXPECT_EQ(trevasc::expKey(-1.0f), 0x8000);
  EXPECT_EQ(trevasc::expKey(1.5f), 0x0040);
  EXPECT_EQ(trevasc::expKey(0.5f), 0xFF80);
}

TEST(LdrToneTables, HoldTheWeightAndLogBrightnessRules) {
  const auto& t = ldrToneTables();
  EXPECT_EQ(t.weight[0], float(1.0 * 0.333333));
  EXPECT_EQ(t.weight[255], float(1.0 * 0.333333));  // limited to 1 before the third
  EXPECT_NEAR(t.weight[128], (0.9 * std::pow(128 / 127.5 - 1, 6) + 0.1) * 0.333333, 1e-7);
  // At level 170 the sixth-power curve would give about 0.101 before the third; the expected 0.14
  // shows that another rule applies here.
  EXPECT_NEAR(t.weight[170], (0.0004 * 100 + 0.1) * 0.333333, 1e-7);
  EXPECT_EQ(t.logBrightness[255], 0.0f);
  EXPECT_EQ(t.logBrightness[0], -8.100040435791016f);
  // Level 0 has a finite value next to that of level 1 instead of the logarithm of zero, so strict
  // growth is required from level 2 on.
  EXPECT_NEAR(t.logBrightness[1], t.logBrightness[0], 1e-5);
  for (int i = 2; i < 256; ++i) EXPECT_GT(t.logBrightness[i], t.logBrightness[i - 1]) << i;
}

}  // namespace
