/*
 * Checks three texture effects that level a base picture and blend textures over it by a recipe
 * chosen with a variant number. Fixture supplies statistics that make the levelling an identity,
 * so expected pixels follow from the source bytes alone. Flat images reduce a blend to one number
 * per channel, worked out by hand or with the library's blend functions in Q15, where a byte is
 * shifted left by 7. Other tests cover refused inputs, which return -1 and leave the destination
 * as it was, and tiles, which must match the picture done in one go.
 */
#include "ipl_image.h"
#include "tiles.h"
#include "pixel/blend/blend_wrappers.h"
#include "pixel/pipelines/texture.h"

#include <gtest/gtest.h>

#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;
using testing::expectKernelTilesMatchWhole;

// Three-channel rows of 12 * 3 = 36 bytes need no padding, so rawBytes of two such images can be
// compared whole.
constexpr int kW = 12, kH = 8;

// A statistics picture of black and white pixels: auto levels at any clip fractions find black 0
// and white 255, so the levelled base is the source pixel itself (range 1).
struct Fixture {
  // Must stay declared before region: members are initialised in this order, and region takes its
  // pointer from here.
  IplPtr full = makeImage(kW, kH, IPL_DEPTH_8U, 3, [](int x, int y, int) { return (x + y) % 2 ? 255 : 0; });
  EffectRegion region{full.get(), 0, 0, kW, kH};
};

// Colours come in the byte order blue, green, red. The default alpha of -1 makes a 3-channel
// image, while 0 and above make a 4-channel one, so alpha 0 means transparent and not absent.
IplPtr flat(int b, int g, int r, int a = -1, int w = kW, int h = kH) {
  return makeImage(w, h, IPL_DEPTH_8U, a < 0 ? 3 : 4, [=](int, int, int c) { return c == 0 ? b : c == 1 ? g : c == 2 ? r : a; });
}

IplPtr gradient(int channels = 3) {
  return makeImage(kW, kH, IPL_DEPTH_8U, channels, [](int x, int y, int c) { return c == 3 ? (x * 23) % 256 : (x * 21 + y * 13 + c * 40) % 256; });
}

// Every pixel of dst has the colour (b, g, r).
void expectFlat(const IplImage* dst, int b, int g, int r, const char* what) {
  for (int y = 0; y < dst->height; ++y)
    for (int x = 0; x < dst->width; ++x) {
      ASSERT_EQ(sampleAt(dst, x, y, 0), b) << what << " at " << x << "," << y;
      ASSERT_EQ(sampleAt(dst, x, y, 1), g) << what << " at " << x << "," << y;
      ASSERT_EQ(sampleAt(dst, x, y, 2), r) << what << " at " << x << "," << y;
    }
}

TEST(TextureEffect, ExclusionOfMidGreyAndOfWhiteAndBlackTextures) {
  Fixture f;
  IplPtr src = flat(128, 128, 128), dst = makeImage(kW, kH);
  IplPtr grey = flat(128, 128, 128), white = flat(255, 255, 255), black = flat(0, 0, 0);
  // 16384 + 16384 - ((16384 * 16384) >> 14) = 16384.
  ASSERT_EQ(applyTexture(src.get(), dst.get(), grey.get(), 4, &f.region), 0);
  expectFlat(dst.get(), 128, 128, 128, "mid grey");
  // p + 32640 - ((p * 32640) >> 14): 16384 + 32640 - 32640 = 16384.
  ASSERT_EQ(applyTexture(src.get(), dst.get(), white.get(), 4, &f.region), 0);
  expectFlat(dst.get(), 128, 128, 128, "white");
  IplPtr dark = flat(40, 90, 200);
  ASSERT_EQ(applyTexture(dark.get(), dst.get(), black.get(), 4, &f.region), 0);
  expectFlat(dst.get(), 40, 90, 200, "black leaves the base");
}

TEST(TextureEffect, OpacityRecipeFollowsTheTexturesCoverage) {
  Fixture f;
  IplPtr src = flat(100, 100, 100), clear = flat(10, 200, 60, 0), opaque = flat(10, 200, 60, 255);
  for (const int variant : {11, 12, 13}) {
    IplPtr dst = makeImage(kW, kH);
    ASSERT_EQ(applyTexture(src.get(), dst.get(), clear.get(), variant, &f.region), 0);
    expectFlat(dst.get(), 100, 100, 100, "transparent texture");
    ASSERT_EQ(applyTexture(src.get(), dst.get(), opaque.get(), variant, &f.region), 0);
    // Full alpha must weigh a whole 32768. Taken as 255 << 7 = 32640, it would bring green from
    // 12800 to just 12800 + 12750 = 25550, and 25550 >> 7 is 199, not 200.
    expectFlat(dst.get(), 10, 200, 60, "opaque texture");
  }
}

TEST(TextureEffect, RecipesThatBlendTheBaseWithItself) {
  Fixture f;
  IplPtr src = flat(200, 200, 200), clear = flat(0, 0, 0, 0);
  // Variant 8: multiply of the base with itself, then the transparent texture changes nothing.
  IplPtr dst = makeImage(kW, kH);
  // 200 is 25600 in Q15; (25600 * 25600) >> 15 = 20000, and 20000 >> 7 = 156.
  ASSERT_EQ(applyTexture(src.get(), dst.get(), clear.get(), 8, &f.region), 0);
  expectFlat(dst.get(), 156, 156, 156, "self-multiply");  // about 200 * 200 / 255
  // Variant 6: screen of the base with itself, then the colour step with its constant colour.
  ASSERT_EQ(applyTexture(src.get(), dst.get(), clear.get(), 6, &f.region), 0);
  // Repeats the recipe with the library's own blends: screen gives 51200 - 20000 = 31200 per
  // channel, then the colour step follows with weight 11141, about 0.34.
  PixelQ15 p{25600, 25600, 25600};
  Blend3<blend::Screen>::apply(p, p, 32768);
  EXPECT_EQ(p.r, 2 * 25600 - ((25600 * 25600) >> 15));
  Blend3<blend::Color>::apply(p, PixelQ15{14006, 7710, 2698}, 11141);
  const auto byte = [](int v) { return pxQ15ToByte(pxClampQ15(v)); };
  expectFlat(dst.get(), byte(p.b), byte(p.g), byte(p.r), "self-screen");
}

TEST(TextureEffect, CentreOfAPowerOfTwoPictureKeepsTheTextureSteps) {
  // On a 256 x 256 picture 2^30 / R^2 is exact, so the fall-off is exactly 1.0 at the centre and the
  // constant colour is not mixed in there.
  IplPtr full = makeImage(256, 256, IPL_DEPTH_8U, 3, [](int x, int y, int) { return (x + y) % 2 ? 255 : 0; });
  // The 4 x 4 tile starts at (126, 126), so its pixel (2, 2) is the picture's (128, 128), the
  // centre.
  const EffectRegion region{full.get(), 126, 126, 256, 256};
  IplPtr src = flat(90, 90, 90, -1, 4, 4), texture = flat(180, 180, 180), dst = makeImage(4, 4);
  ASSERT_EQ(applyTexture(src.get(), dst.get(), texture.get(), 1, &region), 0);
  const int p = 90 << 7, t = 180 << 7;
  const int q = blend_difference(blend_linear_dodge(p, t, 11141), t, 21954);
  EXPECT_EQ(sampleAt(dst.get(), 2, 2, 1), q >> 7);
  // In the corner the constant colour (21716, 15934, 128) takes about 28 % and pulls blue down.
  const EffectRegion corner{full.get(), 0, 0, 256, 256};
  ASSERT_EQ(applyTexture(src.get(), dst.get(), texture.get(), 1, &corner), 0);
  // The constant blue is 128 >> 7 = 1, hence 1 * 28. The shares 72 and 28 are rounded percentages,
  // so a difference of 1 is allowed.
  EXPECT_NEAR(sampleAt(dst.get(), 0, 0, 0), ((q >> 7) * 72 + 1 * 28) / 100, 1);
}

// Variants 1 to 13 exist for applyTexture, and each takes textures of one channel count only. A
// null texture, a region without a picture or a destination of another size is refused as well.
// The checks must come before the first write, which the comparison at the end proves for dst.
TEST(TextureEffect, OutOfRangeVariantsAndUnreadableImagesLeaveTheDestination) {
  Fixture f;
  IplPtr src = gradient(), bgr = flat(1, 2, 3), bgra = flat(1, 2, 3, 4), grey = makeImage(kW, kH, IPL_DEPTH_8U, 1);
  IplPtr dst = flat(7, 7, 7);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgr.get(), 0, &f.region), -1);
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgr.get(), 14, &f.region), -1);
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgr.get(), -3, &f.region), -1);
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgr.get(), 8, &f.region), -1);   // needs BGRA
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgra.get(), 2, &f.region), -1);  // needs BGR
  EXPECT_EQ(applyTexture(src.get(), dst.get(), nullptr, 2, &f.region), -1);
  EXPECT_EQ(applyTexture(grey.get(), dst.get(), bgr.get(), 2, &f.region), -1);
  EXPECT_EQ(applyBwTexture(src.get(), dst.get(), bgr.get(), 3, &f.region), -1);
  EXPECT_EQ(applyBwTexture(src.get(), dst.get(), bgra.get(), 1, &f.region), -1);
  const EffectRegion noPicture{nullptr, 0, 0, kW, kH};
  EXPECT_EQ(applyTexture(src.get(), dst.get(), bgr.get(), 2, &noPicture), -1);
  IplPtr larger = makeImage(kW + 1, kH);
  EXPECT_EQ(applyTexture(src.get(), larger.get(), bgr.get(), 2, &f.region), -1);
  EXPECT_EQ(rawBytes(dst.get()), before);
}

TEST(BwTextureEffect, GreyBaseOverlaidWithTheTexture) {
  Fixture f;
  // A mid-grey texture leaves a grey base as it is (the upper half rises by 1 in Q15 only).
  IplPtr src = makeImage(kW, kH, IPL_DEPTH_8U, 3, [](int x, int y, int) { return x * 20 + y; });
  // 128 is 16384, half of 32768, where overlay is neutral: a dark base b gives (2 * b * 16384) >>
  // 15 = b. The rise of 1 in the upper half vanishes in the final shift by 7.
  IplPtr mid = flat(128, 128, 128), dst = makeImage(kW, kH);
  for (const int variant : {1, 2}) {
    ASSERT_EQ(applyBwTexture(src.get(), dst.get(), mid.get(), variant, &f.region), 0);
    EXPECT_EQ(rawBytes(dst.get()), rawBytes(src.get())) << variant;
  }
  // A coloured source comes out grey.
  IplPtr colour = gradient(), tinted = flat(30, 160, 90);
  ASSERT_EQ(applyBwTexture(colour.get(), dst.get(), mid.get(), 1, &f.region), 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      ASSERT_EQ(sampleAt(dst.get(), x, y, 0), sampleAt(dst.get(), x, y, 1));
      ASSERT_EQ(sampleAt(dst.get(), x, y, 1), sampleAt(dst.get(), x, y, 2));
    }
  ASSERT_EQ(applyBwTexture(colour.get(), dst.get(), tinted.get(), 1, &f.region), 0);
  // The grey base has equal channels, so a difference between blue and green can only come from
  // the texture.
  EXPECT_NE(sampleAt(dst.get(), 3, 3, 0), sampleAt(dst.get(), 3, 3, 1));
}

TEST(MutiTextureEffect, LayersShowByTheirCoverage) {
  Fixture f;
  IplPtr src = flat(100, 150, 50), dst = makeImage(kW, kH);
  IplPtr layer1 = flat(200, 60, 120), opaque = flat(11, 22, 33, 255), clear = flat(11, 22, 33, 0);
  // The top layer comes first: the alpha of images[0] decides how much of the base blended with
  // images[1] still shows.
  IplImage* opaqueTop[] = {opaque.get(), layer1.get()};
  ASSERT_EQ(applyMutiTexture(src.get(), dst.get(), opaqueTop, 2, 2, &f.region), 0);
  expectFlat(dst.get(), 11, 22, 33, "opaque top layer");
  IplImage* clearTop[] = {clear.get(), layer1.get()};
  ASSERT_EQ(applyMutiTexture(src.get(), dst.get(), clearTop, 2, 2, &f.region), 0);
  // Alpha 0 leaves the linear light of base and second layer, with weight 24248, about 0.74.
  expectFlat(dst.get(), blend_linear_light(100 << 7, 200 << 7, 24248) >> 7, blend_linear_light(150 << 7, 60 << 7, 24248) >> 7,
             blend_linear_light(50 << 7, 120 << 7, 24248) >> 7, "transparent top layer");

  // Five transparent layers leave the levelled base: the source itself here.
  IplImage* allClear[] = {clear.get(), clear.get(), clear.get(), clear.get(), clear.get()};
  ASSERT_EQ(applyMutiTexture(src.get(), dst.get(), allClear, 5, 5, &f.region), 0);
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(src.get()));

  // Variant 3 shows only images[0], whatever the source holds.
  IplPtr first = flat(5, 6, 7), second = flat(200, 200, 200), third = flat(90, 90, 90);
  IplImage* three[] = {first.get(), second.get(), third.get()};
  ASSERT_EQ(applyMutiTexture(src.get(), dst.get(), three, 3, 3, &f.region), 0);
  expectFlat(dst.get(), 5, 6, 7, "variant 3");
}

TEST(MutiTextureEffect, MissingOrMismatchedImagesLeaveTheDestination) {
  Fixture f;
  IplPtr src = gradient(), bgr = flat(1, 2, 3), bgra = flat(1, 2, 3, 200), dst = flat(9, 9, 9);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  // This order, BGRA then BGR, is what variant 2 accepts, so the next four refusals come from the
  // variant or the count and not from the images.
  IplImage* two[] = {bgra.get(), bgr.get()};
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), two, 2, 0, &f.region), -1);
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), two, 2, 6, &f.region), -1);
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), two, 1, 2, &f.region), -1);  // the script named too few
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), two, 2, 1, &f.region), -1);  // variant 1 reads three
  IplImage* swapped[] = {bgr.get(), bgra.get()};
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), swapped, 2, 2, &f.region), -1);
  IplImage* missing[] = {bgra.get(), nullptr};
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), missing, 2, 2, &f.region), -1);
  EXPECT_EQ(applyMutiTexture(src.get(), dst.get(), nullptr, 0, 2, &f.region), -1);
  EXPECT_EQ(rawBytes(dst.get()), before);
}

// Textures that vary from pixel to pixel make position matter: a tile that took its place or its
// levels from itself, not from the region, would differ from the whole picture.
TEST(TextureEffects, TilesWithARegionGiveTheWholePicturesPixels) {
  IplPtr bgr = makeImage(13, 9, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 19 + y * 31 + c * 50) % 256; });
  IplPtr bgra = makeImage(9, 13, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return c == 3 ? (x * 29 + y * 7) % 256 : (x * 41 + y * 3 + c * 77) % 256; });
  for (int variant = 1; variant <= 11; ++variant) {
    // Variants 1 to 5 and 7 take BGR, while 6 and 8 to 11 take BGRA.
    IplImage* texture = (variant <= 5 || variant == 7) ? bgr.get() : bgra.get();
    expectKernelTilesMatchWhole(("texture " + std::to_string(variant)).c_str(), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyTexture(s, d, texture, variant, r);
    });
  }
  expectKernelTilesMatchWhole("bw_texture", [&](IplImage* s, IplImage* d, const EffectRegion* r) { return applyBwTexture(s, d, bgr.get(), 1, r); });
  // Row v - 1 serves variant v. Shorter rows are filled up with null pointers while the count
  // passed is always 5, so a variant must look only at the images it uses.
  IplImage* images[][5] = {{bgra.get(), bgra.get(), bgr.get()},
                           {bgra.get(), bgr.get()},
                           {bgr.get(), bgr.get(), bgr.get()},
                           {bgr.get(), bgr.get(), bgr.get()},
                           {bgra.get(), bgra.get(), bgra.get(), bgra.get(), bgra.get()}};
  for (int variant = 1; variant <= 5; ++variant)
    expectKernelTilesMatchWhole(("muti_texture " + std::to_string(variant)).c_str(), [&](IplImage* s, IplImage* d, const EffectRegion* r) {
      return applyMutiTexture(s, d, images[variant - 1], 5, variant, r);
    });
}

}  // namespace
}  // namespace faldrex
