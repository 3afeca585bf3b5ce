/*
 * Checks the colour effects from the inside out: first the kernels for relief, gradient tint and
 * dot screen on inputs whose results can be worked out by hand, then applyColorEffect as a whole.
 * For the whole, throughMap rebuilds the colour map a variant should use, the matching kernel is
 * run on the mapped picture, and the bytes must equal the variant's own output. The kernel tests
 * therefore carry the later ones, which only show that a variant picks the right map and step.
 */
#include "fixtures.h"
#include "fx/colour_effect.h"
#include "fx/kernels.h"
#include "pt/colour_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

TEST(Relief, AFlatPictureIsLitEvenlyBordersIncluded) {
  for (const bool colour : {true, false}) {
    IplPtr picture = flat(7, 5, {200, 100, 50, -1});
    // Source and destination are the same picture, so this also covers working in place. For the
    // colours below, 200 * 2355 / 4096 is 114.99 and is cut to 114; the grey is 256 * 2355 / 4096
    // = 147.19, cut to 147.
    applyRelief(picture.get(), picture.get(), 8.0f, colour);
    // s = k = 2048 and the normal points at the light: 2355 / 4096 of each channel, or grey 147.
    const Bgr want = colour ? Bgr{114, 57, 28} : Bgr{147, 147, 147};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) ASSERT_EQ(bgrAt(picture.get(), x, y), want) << colour << " at " << x << "," << y;
  }
  // A step from dark (left) to light (right) faces away from the light: darker than flat.
  IplPtr step = makeImage(6, 6, IPL_DEPTH_8U, 3, [](int x, int, int) { return x < 3 ? 50 : 200; });
  applyRelief(step.get(), step.get(), 8.0f, false);
  // Column 3 is the first light column, so its left neighbour is still dark and the slope is felt
  // there.
  EXPECT_LT(sampleAt(step.get(), 3, 3, 0), 147);
  // A picture only two pixels wide comes out as a plain copy.
  IplPtr tiny = colourful(2, 5), out = makeImage(2, 5);
  applyRelief(tiny.get(), out.get(), 8.0f, true);
  EXPECT_EQ(rawBytes(out.get()), rawBytes(tiny.get()));
}

TEST(GradientTint, SoftLightByteAndTheStopsAtCharacteristicPlaces) {
  int table[256];
  // Square roots with 32768 as one: entry 64 is sqrt(0.25), hence 16384. softLightByte reads it at
  // base >> 7.
  for (int i = 0; i < 256; ++i) table[i] = int(std::sqrt(i / 256.0) * 32768);
  EXPECT_EQ(table[64], 16384);
  EXPECT_EQ(table[128], 23170);
  EXPECT_EQ(table[255], 32703);
  // The three blend values are the fixed points of soft light: the middle keeps the base, 0
  // squares it and 32768 takes its root. Base 8000 gives 62, 1953 >> 7 = 15 and table[62] >> 7 =
  // 125.
  for (const int base : {0, 8000, 16383, 32640}) {
    EXPECT_EQ(softLightByte(16384, base, table), base >> 7) << base;
    EXPECT_EQ(softLightByte(0, base, table), ((base * base) >> 15) >> 7) << base;
    EXPECT_EQ(softLightByte(32768, base, table), table[base >> 7] >> 7) << base;
  }
  // Grey 128: the bases are 16382 (R, G) and 16383 (B). Stop 0 at the corner, stop 2 where
  // x / W + y / H = 1.
  IplPtr grey = flat(8, 8, {128, 128, 128, -1}), out = makeImage(8, 8);
  gradientTintBlueAmber(grey.get(), out.get());
  EXPECT_EQ(bgrAt(out.get(), 0, 0), (Bgr{180, 63, 63}));
  // 4/8 + 4/8 and 7/8 + 1/8 are both 1, so the two pixels get the same colour.
  EXPECT_EQ(bgrAt(out.get(), 4, 4), (Bgr{127, 118, 126}));
  EXPECT_EQ(bgrAt(out.get(), 8 - 1, 1), (Bgr{127, 118, 126}));
}

TEST(DotScreen, LevelsThatCrossInvertAndLevelsThatMeetStayFinite) {
  struct Case {
    std::vector<std::pair<int, int>> bins;  // level, pixels
    int black, scale;
  };
  // Black is the level where the count from below reaches a tenth, white the level just under the
  // one where the count from above does. The scale is 8388608 / (white - black), with a difference
  // of 0 taken as 1. In the first case white is 254 and black 0, hence the division by 254.
  const Case cases[] = {
      {{{0, 10}, {255, 10}}, 0, 8388608 / 254},
      {{{0, 5}, {100, 95}}, 100, -8388608},       // white 99 below black 100
      {{{0, 5}, {100, 80}, {101, 15}}, 100, 8388608},  // both at 100
      {{{7, 1}}, 7, -8388608},                    // one level: white is the level below it
  };
  for (const Case& c : cases) {
    int histogram[256] = {}, count = 0;
    for (const auto& [level, n] : c.bins) histogram[level] += n, count += n;
    // Neither start value is an expected result, so both outputs must really be written.
    int black = -1, scale = 0;
    stretchLevels(histogram, count, &black, &scale);
    EXPECT_EQ(black, c.black);
    EXPECT_EQ(scale, c.scale);
  }
}

TEST(DotScreen, EveryPixelLiesBetweenTheTwoColours) {
  IplPtr picture = colourful(120, 90), out = makeImage(120, 90);
  duotoneDotScreen(picture.get(), out.get(), 255, 255, 0, 80, 40, 160);
  std::vector<bool> used(257);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      const Bgr p = bgrAt(out.get(), x, y);
      // One v has to explain all three channels at once; v = 128 gives (80, 147, 167). The search
      // stops at 257 when no mix fits, which the assertion below then catches.
      int v = 0;
      while (v <= 256 && Bgr{(160 * (256 - v)) >> 8, (255 * v + 40 * (256 - v)) >> 8, (255 * v + 80 * (256 - v)) >> 8} != p) ++v;
      ASSERT_LE(v, 256) << x << "," << y;
      used[std::size_t(v)] = true;
    }
  EXPECT_TRUE(used[0] && used[256]);  // the 10 % levels are stretched to both ends
}

// The colour map alone, as the effect renders it, then the steps given.
IplPtr throughMap(const IplImage* src, double kelvin, double tint, int lens, void (*matrix)(ColorMap*),
                  const std::function<void(IplImage*)>& after = {}) {
  // The calls on the map keep one order: white balance, lens, then the matrix if there is one. The
  // map is released once applied, and the optional last step works in place on the result.
  IplPtr out = makeImage(src->width, src->height);
  ColorMap* map = ptNewColorMap();
  ptWhiteBalanceSP(map, kelvin, tint);
  ptLensCorrection(map, lens, lens);
  if (matrix) matrix(map);
  ptApplyMap(const_cast<IplImage*>(src), nullptr, out.get(), map, nullptr, nullptr);
  ptDeleteColorMap(map);
  if (after) after(out.get());
  return out;
}

TEST(ColorEffect, VariantsAreTheirMapAndStep) {
  IplPtr picture = colourful(40, 30);
  struct Case {
    int variant;
    IplPtr want;
  };
  const auto relief = [](bool colour) { return [colour](IplImage* i) { applyRelief(i, i, 8.0f, colour); }; };
  // double(1.3f) is not the double 1.3 but about 1.29999995. The comparison is byte for byte, so
  // the float constants are widened here rather than written as doubles.
  Case cases[] = {
      {3, throughMap(picture.get(), 6504, 1.0, 0, technicolorPreset3)},
      {4, throughMap(picture.get(), 6504, 1.0, 0, nullptr, relief(true))},
      {5, throughMap(picture.get(), 6504, 1.0, 0, nullptr, relief(false))},
      {7, throughMap(picture.get(), 6504, 1.0, -100, technicolorPreset1)},
      {9, throughMap(picture.get(), 6504, 1.0, -100, nullptr, applyColorEffectCurve)},
      {10, throughMap(picture.get(), 12000, double(1.3f), -100, nullptr)},
      {11, throughMap(picture.get(), 6504, 0.5, 0, nullptr)},
      {13, throughMap(picture.get(), double(4568.6f), double(0.767f), 0, nullptr)},
      {14, throughMap(picture.get(), 4568, 1.5, -100, nullptr)},
  };
  for (const Case& c : cases) {
    IplPtr out = makeImage(40, 30);
    EXPECT_EQ(applyColorEffect(picture.get(), out.get(), c.variant, nullptr), 1);
    EXPECT_EQ(rawBytes(out.get()), rawBytes(c.want.get())) << c.variant;
  }
  // The image steps read the map's picture: tints and screens of it.
  const std::pair<int, std::function<void(IplImage*, IplImage*)>> steps[] = {
      {6, gradientTintBlueAmber},
      {12, gradientTintSpectrum},
      {8, [](IplImage* s, IplImage* d) { duotoneDotScreen(s, d, 255, 255, 0, 80, 40, 160); }},
      {15, [](IplImage* s, IplImage* d) { duotoneDotScreen(s, d, 255, 255, 255, 0, 0, 0); }}};
  // 6504 with tint 1.0, no lens correction and no matrix is the map shared by the four variants
  // above, so one mapped picture serves them all.
  IplPtr mapped = throughMap(picture.get(), 6504, 1.0, 0, nullptr);
  for (const auto& [variant, step] : steps) {
    IplPtr want = makeImage(40, 30), out = makeImage(40, 30);
    step(mapped.get(), want.get());
    applyColorEffect(picture.get(), out.get(), variant, nullptr);
    EXPECT_EQ(rawBytes(out.get()), rawBytes(want.get())) << variant;
  }
  // Null pictures also return 1.
  EXPECT_EQ(applyColorEffect(nullptr, nullptr, 3, nullptr), 1);
}

TEST(ColorEffect, PerPixelVariantsRenderTilesLikeTheWhole) {
  IplPtr picture = colourful(29, 19);
  // These three use neither a lens correction nor an image step, as their rows in the test above
  // show, so a pixel's result does not depend on the tile it is rendered in.
  for (const int variant : {3, 11, 13})
    expectTilesMatchWhole("ColorEffect " + std::to_string(variant), picture.get(),
                          [variant](IplImage* s, IplImage* d, const EffectRegion* r) { applyColorEffect(s, d, variant, r); });
}

}  // namespace
}  // namespace faldrex
