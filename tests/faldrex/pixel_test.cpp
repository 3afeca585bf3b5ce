/*
 * Pins the integer arithmetic of the pixel, colour model and table helpers with exact expected
 * values, since a single unit of rounding matters. Channels are ints in which 32768 stands for
 * 1.0, while a byte is shifted left by 7, so a white byte reads as 32640. Pixels are written red,
 * green, blue here, but lie blue, green, red in memory. Many helpers write into their first
 * argument, so the tests declare the result first and then pass it in.
 */
#include "pixel/core/channel_luts.h"
#include "pixel/core/pixel.h"
#include "pixel/presets/curve_set.h"
#include "pixel_tuples.h"
#include "pt/curve_builders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>

namespace faldrex {
namespace {

using testing::rgb;
// Lets one expectation compare and print all three parts together.
std::tuple<int, int, int> hsv(const HsvQ15& c) { return {c.hue, c.s, c.v}; }

TEST(PixelStores, ClampAndShiftEachChannelInByteOrder) {
  std::uint8_t px[3];
  // Red -5 clamps to 0, green 40000 to 255, and blue 16384 >> 7 gives 128.
  storePixel3(px, PixelQ15{-5, 40000, 16384});
  EXPECT_EQ(px[0], 128);  // blue
  EXPECT_EQ(px[1], 255);  // green
  EXPECT_EQ(px[2], 0);    // red

  const std::uint8_t bytes[3] = {0, 255, 7};
  PixelQ15 p;
  bytesToPixel3(p, bytes);
  EXPECT_EQ(rgb(p), std::make_tuple(7 << 7, 32640, 0));
  storePixel3(px, p);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[2], 7);
}

// Alpha reads differently from colour so that opaque is exactly 1.0: 127 gives 127 * 128 = 16256,
// but 128 gives 16384 + 128 = 16512. The store has to undo that extra 128, because a plain shift
// would turn 16512 into 129.
TEST(PixelStores, FourChannelStoreInvertsTheReadForEveryAlpha) {
  for (int alpha = 0; alpha < 256; ++alpha) {
    const std::uint8_t in[4] = {10, 20, 30, std::uint8_t(alpha)};
    PixelQ15A p;
    bytesToPixel4(p, in);
    std::uint8_t out[4];
    storePixel4(out, p);
    EXPECT_EQ(out[3], alpha) << "alpha " << alpha;
    EXPECT_EQ(out[2], 30);
  }
  const std::uint8_t opaque[4] = {0, 0, 0, 255}, half[4] = {0, 0, 0, 128}, below[4] = {0, 0, 0, 127};
  PixelQ15A p;
  // The comma runs the read first and then yields the fresh alpha, so one pixel serves all three
  // checks.
  EXPECT_EQ((bytesToPixel4(p, opaque), p.a), 32768);
  EXPECT_EQ((bytesToPixel4(p, half), p.a), 16512);
  EXPECT_EQ((bytesToPixel4(p, below), p.a), 16256);
}

TEST(PixelStores, SixteenBitStoreClampsToTheWordRange) {
  std::uint16_t words[3];
  // Words are clamped but not scaled, so 1234 is stored as it is.
  storePixel16(reinterpret_cast<std::uint8_t*>(words), PixelQ15{70000, -1, 1234});
  EXPECT_EQ(words[0], 1234);
  EXPECT_EQ(words[1], 0);
  EXPECT_EQ(words[2], 65535);
}

// The result is the combined alpha, a + b - a * b in units of 32768. The base takes the new colour
// only when its own alpha is 0; a partly covered base keeps its colour, and coverage stops at
// 32768.
TEST(PixelAlpha, OverAlphaCoversEmptyPartialAndFullBases) {
  PixelQ15A empty{1, 2, 3, 0};
  EXPECT_EQ(overAlpha(empty, PixelQ15{100, 200, 300}, 5000), 5000);
  EXPECT_EQ(std::make_tuple(empty.r, empty.g, empty.b), std::make_tuple(100, 200, 300));

  PixelQ15A half{1, 2, 3, 16384};
  EXPECT_EQ(overAlpha(half, PixelQ15{100, 200, 300}, 16384), 16384 + 16384 - 8192);
  EXPECT_EQ(half.r, 1);  // colour kept

  PixelQ15A full{1, 2, 3, 40000};
  EXPECT_EQ(overAlpha(full, PixelQ15{100, 200, 300}, 16384), 32768);
}

TEST(PixelArithmetic, LumaFillsAndClamps) {
  EXPECT_EQ(pxPixelLuma(PixelQ15{32768, 32768, 32768}), 32768);
  int luma = 0;
  pxLuma(luma, PixelQ15{32767, 0, 0});
  // 32767 * 0.299 is 9797.3, truncated.
  EXPECT_EQ(luma, 9797);
  PixelQ15A transparent{9, 9, 9, 9};
  pxPixelFillA(transparent, 0);
  EXPECT_EQ(std::make_tuple(transparent.r, transparent.g, transparent.b, transparent.a), std::make_tuple(0, 0, 0, 0));
  PixelQ15 p{-10, 50, 40000};
  pxPixelFloor(p, 0);
  pxPixelCeil(p, 32767);
  EXPECT_EQ(rgb(p), std::make_tuple(0, 50, 32767));
  EXPECT_EQ(pxClampIndex(-3, 10), 0);
  // The second argument is a count, so the largest index returned is one less.
  EXPECT_EQ(pxClampIndex(12, 10), 9);
  EXPECT_EQ(pxQ15ToByte(-128), int(0x1FFFFFF));  // logical shift: callers clamp first
  EXPECT_EQ(pxShr3(32767), 4095);
}

// The way back has its own expected value because integer rounding can lose a unit: 100, 200, 300
// returns as 101, 201, 300.
struct HsvCase {
  PixelQ15 rgb;
  HsvQ15 hsv;
  PixelQ15 back;
};

TEST(PixelColourModel, RgbHsvVectorsAndRoundTrips) {
  // A sixth of the hue circle is 4096, so yellow is 4096, cyan 12288 and magenta 20480. In the
  // last row blue is largest: the hue is 4 * 4096 - 2048 = 14336 and the saturation 200 * 32768 /
  // 300 = 21845. Grey has no hue and reports 0.
  const HsvCase cases[] = {
      {{32640, 0, 0}, {0, 32768, 32640}, {32640, 0, 0}},
      {{32640, 32640, 0}, {4096, 32768, 32640}, {32640, 32640, 0}},
      {{0, 32640, 32640}, {12288, 32768, 32640}, {0, 32640, 32640}},
      {{16384, 16384, 16384}, {0, 0, 16384}, {16384, 16384, 16384}},
      {{32640, 0, 32640}, {20480, 32768, 32640}, {32640, 0, 32640}},
      {{100, 200, 300}, {14336, 21845, 300}, {101, 201, 300}},
  };
  for (const HsvCase& c : cases) {
    HsvQ15 h;
    pxRgbToHsv(h, c.rgb);
    EXPECT_EQ(hsv(h), hsv(c.hsv)) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    PixelQ15 back;
    pxHsvToRgb(back, h);
    EXPECT_EQ(rgb(back), rgb(c.back));
  }
}

TEST(PixelColourModel, NegativeLargestChannelDoesNotDivideByZero) {
  HsvQ15 h;
  // The largest channel is 0 while the channels still differ by 5. Saturation divides by the
  // largest channel, so this case must give 0 instead.
  pxRgbToHsv(h, PixelQ15{-5, -3, 0});
  EXPECT_EQ(h.s, 0);
  EXPECT_EQ(h.v, 0);
}

TEST(PixelColourModel, SaturationScaleTintAndDesaturation) {
  HsvQ15 c{0, 30000, 100};
  // The amount is added to 1.0: 30000 * 1.5 = 45000 is capped at 32768, and further down 32768 -
  // 22938 leaves 9830.
  pxHsvScaleSaturation(c, 16384);
  EXPECT_EQ(c.s, 32768);
  c.s = 32768;
  pxHsvScaleSaturation(c, -22938);
  EXPECT_EQ(c.s, 9830);

  PixelQ15 tint;
  pxTintFromLightness(tint, PixelQ15{20000, 10000, 0});
  EXPECT_EQ(rgb(tint), std::make_tuple(10000, 11500, 8499));

  // grey = trunc(20000 * 0.299 + 10000 * 0.587 + 0 * 0.114) = 11850 with the float weights;
  // half-way: ((20000 + 11850) >> 1, (10000 + 11850) >> 1, 11850 >> 1) = (15925, 10925, 5925),
  // then the lightness is moved back by (20000 - 21850) >> 1 = -925.
  PixelQ15 grey;
  pxDesaturateKeepLightness(grey, PixelQ15{20000, 10000, 0}, 16384);
  EXPECT_EQ(rgb(grey), std::make_tuple(15000, 10000, 5000));
  // At 32768 the pixel comes back unchanged: the amount is the share of original colour that is
  // kept.
  pxDesaturateKeepLightness(grey, PixelQ15{20000, 10000, 0}, 32768);
  EXPECT_EQ(rgb(grey), std::make_tuple(20000, 10000, 0));
}

TEST(PixelTables, LutLookupInterpolatesAndExtrapolates) {
  LutTable identity(1024);
  for (int i = 0; i < 1024; ++i) identity[i] = i * 32;
  // Entries are 32 apart, so the last one holds 32736. Inputs above that have no right-hand
  // neighbour and continue the slope of the last step.
  for (int v = 0; v <= 32767; ++v) ASSERT_EQ(pxLutLookup(identity, v), v);
  EXPECT_EQ(pxLutLookup(identity, 40000), 32767);
  // A negative input also reads as the top of the table, not as 0, so callers that expect black
  // must clamp first.
  EXPECT_EQ(pxLutLookup(identity, -1), 32767);

  const LutTable line = buildCurveTable({{0, 0}, {1, 1}});
  EXPECT_EQ(pxLutLookup(line, 16384), 16400);
  // The last step is extended past its end: 32767 + 31 = 32798, so a result can exceed 32767.
  EXPECT_EQ(pxLutLookup(line, 32767), 32798);

  // Here 512 is the full value of an entry, and the lookup scales it by 64 to 32768.
  const LutTable full(512, 512);
  EXPECT_EQ(pxLevelsTableLookup(full, 32767), 32768);
}

TEST(PixelTables, CurveSetBecomesTablesInBlueGreenRedOrder) {
  CurveSet set;
  set[0] = {{0, 1}, {1, 1}};          // red: full whatever the input
  set[1] = {{0, 0}, {1, 1}};          // green: straight
  set[2] = {{0, 0}, {1, 0.9372f}};    // blue: scaled
  ChannelLuts luts;
  pxCurveSetToLuts(luts, set);
  // Curves are indexed red, green, blue but tables blue, green, red, so curve 0 ends up in table
  // 2.
  EXPECT_EQ(luts[2][0], 32767);  // red table
  EXPECT_EQ(luts[1][1023], 32767);
  EXPECT_EQ(luts[0][1023], 30709);  // trunc(32767 * 0.9372 + 0.5)

  ChannelLuts copy;
  pxChannelLutsCopy(copy, luts);
  EXPECT_EQ(copy, luts);
  // Assigning a set to itself must not empty it before copying.
  pxCurveSetAssign(copy, copy);
  EXPECT_EQ(copy, luts);
  pxChannelLutsFree(copy);
  EXPECT_TRUE(copy[0].empty() && copy[1].empty() && copy[2].empty());

  CurveSet other;
  pxCurveSetAssign(other, set);
  EXPECT_EQ(other, set);
  pxCurveSetFree(set);
  EXPECT_TRUE(set[0].empty());
  EXPECT_EQ(other[0].size(), 2u);  // independent copy
}

}  // namespace
}  // namespace faldrex
