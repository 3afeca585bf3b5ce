/*
 * Checks the lomo, color, baw and bw_color effects on small synthetic pictures, against bytes
 * worked out by hand or rebuilt from the same levels, hue and curve functions. An effect takes a
 * source, a destination and a region holding the full picture, the tile's origin in it and the
 * full size; with a null region the source itself acts as the full picture. Expected values follow
 * the path from byte to Q15, through levels, an optional factor and a curve table, and back to a
 * byte. The last two tests run one shared kernel list over tiles, in-place calls and images that
 * must be refused.
 */
#include "ipl_image.h"
#include "pixel/core/auto_levels.h"
#include "pixel/core/channel_luts.h"
#include "pixel/pipelines/hue_gains.h"
#include "pixel/pipelines/tone_effects.h"
#include "pixel/presets/tone_presets.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

using Bgr = std::array<int, 3>;
using Kernel = std::function<void(IplImage*, IplImage*, const EffectRegion*)>;

// Binds a variant number into the call so that the four effects share one signature; the name only
// serves failure messages.
struct NamedKernel {
  std::string name;
  Kernel run;
};

// Every variant of the four effects, fall-back numbers included.
std::vector<NamedKernel> allKernels() {
  std::vector<NamedKernel> kernels;
  // The lambdas capture v by value because they are stored and run after the loop has ended, when
  // a reference would dangle.
  for (const int v : {1, 2, 3, 4, 5, 6, 0, -1})
    kernels.push_back({"lomo " + std::to_string(v), [v](IplImage* s, IplImage* d, const EffectRegion* r) { applyLomo(s, d, v, r); }});
  for (const int v : {1, 2, 3, 4, 5, 7})
    kernels.push_back({"color " + std::to_string(v), [v](IplImage* s, IplImage* d, const EffectRegion* r) { applyColor(s, d, v, r); }});
  // Only 1 and 2 belong here: baw writes nothing for other numbers, so the tiling test would
  // compare its results with an unwritten destination.
  for (const int v : {1, 2})
    kernels.push_back({"baw " + std::to_string(v), [v](IplImage* s, IplImage* d, const EffectRegion* r) { applyBaw(s, d, v, r); }});
  for (const int v : {1, 2, 3, 4, 5, 6})
    kernels.push_back({"bw_color " + std::to_string(v), [v](IplImage* s, IplImage* d, const EffectRegion* r) { applyBwColor(s, d, v, r); }});
  return kernels;
}

IplPtr flat(Bgr c, int w = 6, int h = 4) {
  return makeImage(w, h, IPL_DEPTH_8U, 3, [=](int, int, int k) { return c[k]; });
}

// Half the pixels at one grey level, half at another: auto levels put black and white there.
IplPtr twoLevels(int dark, int light) {
  // A checkerboard of 24 pixels, 12 of each level: (0,0) is dark, (1,0) is light.
  return makeImage(6, 4, IPL_DEPTH_8U, 3, [=](int x, int y, int) { return (x + y) % 2 ? light : dark; });
}

// A colourful picture with every level of the statistics spread out.
IplPtr gradient(int w, int h) {
  // The channels differ at each pixel because c adds 71: at (1,1) they are 63, 134 and 205. The x
  // * y term keeps rows from being plain shifts of one another.
  return makeImage(w, h, IPL_DEPTH_8U, 3, [=](int x, int y, int c) { return (x * 37 + y * 23 + c * 71 + x * y * 3) % 256; });
}

Bgr pixelAt(const IplImage* image, int x, int y) {
  return {sampleAt(image, x, y, 0), sampleAt(image, x, y, 1), sampleAt(image, x, y, 2)};
}

// ASSERT_EQ returns from this helper only, so a mismatch is reported once, for the first wrong
// pixel, and the calling test carries on.
void expectEverywhere(const IplImage* image, Bgr want, const std::string& what) {
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) ASSERT_EQ(pixelAt(image, x, y), want) << what << " at " << x << "," << y;
}

// The byte each channel stores when it leaves its tone table at Q15 input v.
Bgr throughCurves(CurvePreset preset, Bgr v) {
  ChannelLuts luts;
  pxCurveSetToLuts(luts, preset());
  // The clamp has to come before the shift: 32768 >> 7 would be 256, one past the largest byte.
  // Index 0 is blue here, both in v and in the tables.
  return {pxClampQ15(pxLutLookup(luts[0], v[0])) >> 7, pxClampQ15(pxLutLookup(luts[1], v[1])) >> 7,
          pxClampQ15(pxLutLookup(luts[2], v[2])) >> 7};
}

// Gives the tests the levels of a statistics picture, so that expected values come from the same
// numbers as the effect's. The range is a required output that no caller here needs.
AutoLevelsResult levelsOf(const IplImage* full, float low, float high) {
  AutoLevelsResult l{};
  float range = 0;
  pxAutoLevels(full, nullptr, low, high, &l, &range);
  return l;
}

// Puts one byte through the levels stretch as a grey and reads red back; the tests use that number
// for whichever channel holds the byte. A byte enters Q15 as byte << 7, so 255 becomes 32640.
// Nothing is clamped here, so callers clamp after their last step.
int levelled(int byte, const AutoLevelsResult& l) {
  PixelQ15 p{byte << 7, byte << 7, byte << 7};
  pxLevelsApply(p, l);
  return p.r;
}

TEST(BawEffect, WhiteTakesTheTopAndBlackTheFootOfEachChannelsCurve) {
  // Starts at values that no expected result equals, so an effect that wrote nothing would be
  // noticed.
  IplPtr dst = flat({1, 2, 3});
  IplPtr white = flat({255, 255, 255});
  applyBaw(white.get(), dst.get(), 1, nullptr);
  // 34077 * 32640 >> 15 - 328 = 33616, capped: every channel at the top of its own curve.
  const Bgr top = throughCurves(makeCurves_baw_1, {32768, 32768, 32768});
  // Blue and red must end at different heights, otherwise swapped channels would pass the next
  // check.
  ASSERT_NE(top[0], top[2]);
  expectEverywhere(dst.get(), top, "baw 1 white");

  // Black lands on the first point of each curve: blue 0.1882 * 32768 is about 6166, and 6166 >> 7
  // = 48. Green gives about 3853 and 30, red about 3725 and 29.
  IplPtr black = flat({0, 0, 0});
  applyBaw(black.get(), dst.get(), 1, nullptr);
  // The curves' first points: red 0.1137, green 0.1176, blue 0.1882.
  expectEverywhere(dst.get(), {48, 30, 29}, "baw 1 black");
  applyBaw(black.get(), dst.get(), 2, nullptr);
  expectEverywhere(dst.get(), throughCurves(makeCurves_baw_2, {0, 0, 0}), "baw 2 black");

  // Other numbers do nothing.
  IplPtr untouched = flat({1, 2, 3});
  for (const int v : {0, 3, -1}) {
    applyBaw(white.get(), untouched.get(), v, nullptr);
    expectEverywhere(untouched.get(), {1, 2, 3}, "baw " + std::to_string(v));
  }
}

TEST(BwColorEffect, LevelsTheGreyBetweenTheStatisticsBlackAndWhitePoints) {
  // Black bin 64 and white bin 191: 8224 (level 64) becomes black, 191 nearly white.
  IplPtr full = twoLevels(64, 191);
  // The statistics come from the full picture, so the 4 x 1 source can hold levels such as 0 and
  // 255 that lie outside the black and white points.
  EffectRegion region{full.get(), 0, 0, 6, 4};
  IplPtr src = makeImage(4, 1, IPL_DEPTH_8U, 3, [](int x, int, int) { return std::array{0, 64, 191, 255}[x]; });
  IplPtr dst = makeImage(4, 1);
  applyBwColor(src.get(), dst.get(), 2, &region);
  // Level 0 lies below the black point and 255 above the white point; both must be held at the
  // ends of the byte range instead of wrapping.
  const std::array<int, 4> want{0, 0, 254, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(dst.get(), x, 0), (Bgr{want[x], want[x], want[x]})) << x;
}

TEST(BwColorEffect, GreyEverywhereAndOnlyVariantOneDarkensTheCorners) {
  // The three channels of this source differ, so equal output channels can only come from the
  // conversion to grey.
  IplPtr src = gradient(9, 7);
  for (const int v : {1, 2, 3, 4, 5, 6, 0}) {
    IplPtr dst = makeImage(9, 7);
    applyBwColor(src.get(), dst.get(), v, nullptr);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const Bgr p = pixelAt(dst.get(), x, y);
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << v << " at " << x << "," << y;
      }
  }
  // A flat picture keeps its tones under auto levels; the vignette darkens toward the corners.
  IplPtr grey = flat({160, 160, 160}, 9, 7);
  IplPtr dst = makeImage(9, 7);
  applyBwColor(grey.get(), dst.get(), 1, nullptr);
  // (4,3) is the middle of a 9 x 7 picture and keeps its tone. (2,1) lies between it and the
  // corner, so its tone must fall between theirs.
  EXPECT_EQ(pixelAt(dst.get(), 4, 3)[0], 160);
  EXPECT_LT(pixelAt(dst.get(), 0, 0)[0], pixelAt(dst.get(), 2, 1)[0]);
  EXPECT_LT(pixelAt(dst.get(), 2, 1)[0], 160);
  // Variant 2 on the same picture is the counterpart without fall-off: 160 must survive in the
  // corners too.
  applyBwColor(grey.get(), dst.get(), 2, nullptr);
  expectEverywhere(dst.get(), {160, 160, 160}, "bw_color 2");
}

// A statistics picture of black and white pixels: the levels stretch keeps every tone and the
// saturation matrix is the identity (range 1).
struct BlackWhiteStatistics {
  IplPtr full = twoLevels(0, 255);
  // Must stay declared after full, since members are initialised in declaration order and this one
  // reads that picture. With half the pixels at each end, clipping 1 % (0.24 of 24 pixels) cannot
  // move either point.
  AutoLevelsResult levels = levelsOf(full.get(), 0.01f, 0.01f);
};

TEST(ColorEffect, KeepsAGreyPixelGrey) {
  BlackWhiteStatistics s;
  EffectRegion region{s.full.get(), 0, 0, 6, 4};
  IplPtr src = makeImage(5, 1, IPL_DEPTH_8U, 3, [](int x, int, int) { return x * 60; });
  IplPtr colour = makeImage(5, 1), grey = makeImage(5, 1);
  applyColor(src.get(), colour.get(), 1, &region);
  // bw_color with the same clip fractions levels the same grey.
  applyBwColor(src.get(), grey.get(), 6, &region);
  for (int x = 0; x < 5; ++x) {
    // The same expected value serves both effects: on a grey pixel, hue and saturation must have
    // no influence on the result.
    const int want = pxClampQ15(levelled(x * 60, s.levels)) >> 7;
    EXPECT_EQ(pixelAt(colour.get(), x, 0), (Bgr{want, want, want})) << x;
    EXPECT_EQ(pixelAt(grey.get(), x, 0), (Bgr{want, want, want})) << x;
  }
}

// Colour 1 on a coloured pixel: the reweighted colour mixed with itself turned to hue 21572.
TEST(ColorEffect, FirstVariantMixesInTheReweightedColourAtAFixedHue) {
  BlackWhiteStatistics s;
  EffectRegion region{s.full.get(), 0, 0, 6, 4};
  IplPtr src = flat({40, 90, 200}, 1, 1), dst = makeImage(1, 1);
  applyColor_1(src.get(), dst.get(), &region);
  HsvQ15 c;
  // PixelQ15 is filled red first, whereas flat takes blue first, hence the reversed order of 200,
  // 90 and 40.
  pxRgbToHsv(c, PixelQ15{levelled(200, s.levels), levelled(90, s.levels), levelled(40, s.levels)});
  pxHsvScaleSaturation(c, hueGain_color_1(c.hue));
  PixelQ15 p, t;
  pxHsvToRgb(p, c);
  // Only the hue is replaced, so t keeps the saturation already scaled by the gain at the original
  // hue. p has to be converted before this line overwrites that hue.
  c.hue = 21572;
  pxHsvToRgb(t, c);
  // The weights 22610 and 10158 add up to 32768, so mixing two equal values returns that value;
  // the second colour contributes about 31 %.
  const auto mix = [](int a, int b) { return pxClampQ15(((32768 - 10158) * a + 10158 * b) >> 15) >> 7; };
  EXPECT_EQ(pixelAt(dst.get(), 0, 0), (Bgr{mix(p.b, t.b), mix(p.g, t.g), mix(p.r, t.r)}));
  // If both colours had the same blue, a missing mix would go unnoticed in that channel.
  EXPECT_NE(p.b, t.b);
}

TEST(ColorEffect, OverlayColoursTintGreyTowardTheirHue) {
  BlackWhiteStatistics s;
  EffectRegion region{s.full.get(), 0, 0, 6, 4};
  IplPtr src = flat({128, 128, 128});
  // Channel order (b, g, r) from the strongest to the weakest of each variant's overlay colour.
  const std::vector<std::pair<int, std::array<int, 3>>> cases{
      {2, {0, 2, 1}}, {3, {1, 0, 2}}, {4, {1, 2, 0}}, {5, {2, 1, 0}}, {9, {2, 1, 0}}};
  // For variant 2 the order {0, 2, 1} demands blue above red above green. Variant 9 has no overlay
  // of its own and must show the same order as 5.
  for (const auto& [variant, order] : cases) {
    IplPtr dst = makeImage(6, 4);
    applyColor(src.get(), dst.get(), variant, &region);
    const Bgr p = pixelAt(dst.get(), 3, 2);
    EXPECT_GT(p[order[0]], p[order[1]]) << variant;
    EXPECT_GT(p[order[1]], p[order[2]]) << variant;
  }
}

TEST(ColorEffect, HueGainsMeetAtSextantBordersAndPeakWhereDescribed) {
  using Gain = int (*)(int);
  const Gain gains[] = {hueGain_color_1, hueGain_color_2, hueGain_color_3, hueGain_color_4, hueGain_color_5};
  // A sextant is 4096 hue units wide. The gains one unit before and exactly at each inner border
  // may differ by at most 12, so a jump between two branches would fail.
  for (int k = 0; k < 5; ++k)
    for (int s = 1; s < 6; ++s)
      EXPECT_NEAR(gains[k](s * 4096 - 1), gains[k](s * 4096), 12) << "colour " << k + 1 << " at sextant " << s;
  // Gains are on the 32768 scale: 16384 is 0.5, 3277 about 0.1, -22938 about -0.7 and -26214 about
  // -0.8.
  struct Point {
    Gain gain;
    int hue, want;
  };
  const Point points[] = {
      {hueGain_color_1, 0, 3277},      {hueGain_color_1, 8192, -22938}, {hueGain_color_1, 22000, 3277},
      {hueGain_color_2, 12288, 16384}, {hueGain_color_2, 0, -22938},    {hueGain_color_3, 8192, 16384},
      {hueGain_color_4, 8192, 16384},  {hueGain_color_4, 4096, 0},      {hueGain_color_4, 12288, 0},
      {hueGain_color_4, 0, -22938},    {hueGain_color_5, 4096, 16384},  {hueGain_color_5, 0, -26214},
      {hueGain_color_5, 16384, -26214},
      // Hues outside the six sextants take the last sextant's gain.
      {hueGain_color_1, 24576, 3277},  {hueGain_color_1, -1, 3277},     {hueGain_color_5, 30000, -26214}};
  for (const Point& p : points) EXPECT_EQ(p.gain(p.hue), p.want) << p.hue;
}

TEST(LomoEffect, CentreFactorOfAFullPictureAndTheFallbackVariants) {
  BlackWhiteStatistics s;
  // A one-pixel tile at the centre of a 4000 x 3000 picture: factor 32880 before the curves.
  EffectRegion centre{s.full.get(), 2000, 1500, 4000, 3000};
  IplPtr src = flat({130, 128, 150}, 1, 1), dst = makeImage(1, 1);
  applyLomo(src.get(), dst.get(), 1, &centre);
  // The factor is applied after the levels and before the curves. For a tone of 16640 (byte 130),
  // 16640 * 32880 >> 15 = 16696, a gain of 56 and less than one byte step of 128.
  const auto scaled = [&](int byte, int f) { return (levelled(byte, s.levels) * f) >> 15; };
  const Bgr want = throughCurves(makeCurves_lomo_1, {scaled(130, 32880), scaled(128, 32880), scaled(150, 32880)});
  // Levels where the 0.34 % gain moves each stored byte.
  const Bgr unscaled = throughCurves(makeCurves_lomo_1, {scaled(130, 32768), scaled(128, 32768), scaled(150, 32768)});
  // Proves that the chosen bytes can reveal the factor; with others, the small gain could vanish
  // in the shift down to a byte.
  for (int c = 0; c < 3; ++c) ASSERT_NE(want[c], unscaled[c]) << c;
  EXPECT_EQ(pixelAt(dst.get(), 0, 0), want);

  // 6, 0 and -1 take the curves of 5 at full saturation; 5 itself lowers the saturation.
  IplPtr colourful = gradient(8, 6);
  EffectRegion whole{s.full.get(), 0, 0, 8, 6};
  IplPtr five = makeImage(8, 6);
  applyLomo(colourful.get(), five.get(), 5, &whole);
  IplPtr six = makeImage(8, 6);
  applyLomo(colourful.get(), six.get(), 6, &whole);
  for (const int v : {0, -1}) {
    IplPtr other = makeImage(8, 6);
    applyLomo(colourful.get(), other.get(), v, &whole);
    EXPECT_EQ(rawBytes(other.get()), rawBytes(six.get())) << v;
  }
  // The distance between a pixel's largest and smallest channel stands in for saturation. Summed
  // over the picture, variant 5 must stay below half of variant 6.
  int spreadFive = 0, spreadSix = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const auto spread = [&](const IplImage* im) {
        const Bgr p = pixelAt(im, x, y);
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
      };
      spreadFive += spread(five.get());
      spreadSix += spread(six.get());
    }
  EXPECT_LT(spreadFive * 2, spreadSix);
}

// Levels far above a narrow range: the product with the fall-off factor exceeds 32 bits.
TEST(VignetteEffects, LevelsFarAboveWhiteStayWhiteThroughTheFactor) {
  // With white at 13, level 255 is stretched about 19.6 times, to roughly 640000 in Q15. Times a
  // factor near 32768 that is about 2.1e10, so the product needs 64 bits.
  IplPtr full = twoLevels(0, 13);
  // (3,2) is the centre of a 6 x 4 picture, where the fall-off does not darken.
  EffectRegion centre{full.get(), 3, 2, 6, 4};
  IplPtr white = flat({255, 255, 255}, 1, 1), dst = makeImage(1, 1);
  applyBwColor(white.get(), dst.get(), 1, &centre);
  EXPECT_EQ(pixelAt(dst.get(), 0, 0), (Bgr{255, 255, 255}));
  applyLomo(white.get(), dst.get(), 2, &centre);
  EXPECT_EQ(pixelAt(dst.get(), 0, 0), throughCurves(makeCurves_lomo_2, {32768, 32768, 32768}));
}

TEST(ToneEffects, TilesInPlaceOrNotGiveTheWholePicture) {
  constexpr int W = 13, H = 9;
  IplPtr full = gradient(W, H);
  for (const NamedKernel& k : allKernels()) {
    IplPtr whole = makeImage(W, H);
    k.run(full.get(), whole.get(), nullptr);
    IplPtr inPlace = gradient(W, H);
    // Source and destination are one image and also the statistics picture, so an effect must
    // finish its statistics before it overwrites any pixel.
    k.run(inPlace.get(), inPlace.get(), nullptr);
    EXPECT_EQ(rawBytes(inPlace.get()), rawBytes(whole.get())) << k.name << " in place";
    // Four tiles of uneven sizes, each with the full picture as its region.
    for (const auto& [x0, y0, w, h] : std::vector<std::array<int, 4>>{{0, 0, 5, 4}, {5, 0, 8, 4}, {0, 4, 5, 5}, {5, 4, 8, 5}}) {
      IplPtr tileSrc = makeImage(w, h, IPL_DEPTH_8U, 3, [&](int x, int y, int c) { return sampleAt(full.get(), x0 + x, y0 + y, c); });
      IplPtr tileDst = makeImage(w, h);
      // The origin and full size let a tile compute the same levels and the same distance from the
      // centre as the whole picture does.
      const EffectRegion region{full.get(), x0, y0, W, H};
      k.run(tileSrc.get(), tileDst.get(), &region);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(pixelAt(tileDst.get(), x, y), pixelAt(whole.get(), x0 + x, y0 + y)) << k.name << " tile at " << x0 << "," << y0;
    }
  }
}

TEST(ToneEffects, ImagesTheKernelCannotReadLeaveTheDestinationUntouched) {
  IplPtr src = gradient(6, 4), full = gradient(6, 4);
  IplPtr grey16 = makeImage(6, 4, IPL_DEPTH_16U, 3), bgra = makeImage(6, 4, IPL_DEPTH_8U, 4, [](int, int, int) { return 7; });
  IplPtr larger = makeImage(7, 4, IPL_DEPTH_8U, 3, [](int, int, int) { return 7; });
  for (const NamedKernel& k : allKernels()) {
    // The source is valid here, so only the destination can cause the refusal: one has four
    // channels, the other is a column wider. The fill of 7 makes a stray write visible.
    for (IplImage* dst : {bgra.get(), larger.get()}) {
      const auto before = rawBytes(dst);
      k.run(src.get(), dst, nullptr);
      EXPECT_EQ(rawBytes(dst), before) << k.name;
    }
    // Now the destination is valid and the source is not: first 16 bits deep, then null.
    IplPtr dst = makeImage(6, 4, IPL_DEPTH_8U, 3, [](int, int, int) { return 7; });
    const auto before = rawBytes(dst.get());
    k.run(grey16.get(), dst.get(), nullptr);
    k.run(nullptr, dst.get(), nullptr);
    EXPECT_EQ(rawBytes(dst.get()), before) << k.name;
  }
}

}  // namespace
}  // namespace faldrex
