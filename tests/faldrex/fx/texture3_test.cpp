/*
 * Rebuilds the texture3 mix from the preset curves and compares it with the rendered bytes, using
 * flat textures so that the mixing weight is the same at every pixel. Further tests cover which
 * texture channel counts, which variant numbers fall back to the first, which textures are
 * refused, and tiled rendering.
 */
#include "fixtures.h"
#include "fx/kernels.h"
#include "pixel/core/channel_luts.h"
#include "pixel/core/pixel.h"
#include "pixel/presets/tone_presets.h"

#include <gtest/gtest.h>

#include <vector>

namespace faldrex {
namespace {

using namespace testing;

KernelFn texture3(IplImage* texture, int n) {
  return [=](IplImage* s, IplImage* d, const EffectRegion* r) { applyTexture3(s, d, texture, n, r); };
}

// Variants without a pre-stage: a black texture gives set a, a white one set b with 127/32768 of a.
TEST(Texture3, TheTexturesGreenMixesTheTwoGrades) {
  IplPtr picture = colourful(16, 12);
  IplPtr black = flat(3, 3, {0, 0, 0, -1}), white = flat(3, 3, {255, 255, 255, -1});
  for (const int n : {1, 3, 6, 8}) {
    ChannelLuts a, b;
    pxCurveSetToLuts(a, pxTexture3Presets(n).a());
    pxCurveSetToLuts(b, pxTexture3Presets(n).b());
    IplPtr dark = rendered(picture.get(), texture3(black.get(), n));
    IplPtr light = rendered(picture.get(), texture3(white.get(), n));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        for (int c = 0; c < 3; ++c) {
          // Seven extra bits take a byte to the 15-bit scale of the curve tables, so 255 becomes
          // 32640.
          const int v = sampleAt(picture.get(), x, y, c) << 7;
          const int xa = pxLutLookup(a[c], v), yb = pxLutLookup(b[c], v);
          ASSERT_EQ(sampleAt(dark.get(), x, y, c), pxClampQ15(xa) >> 7) << n;
          // The weights 127 and 32641 add up to 32768, so the shift by 15 gives a weighted mean.
          // Clamping comes after the mix, because clamping the two lookups first could change the
          // sum.
          ASSERT_EQ(sampleAt(light.get(), x, y, c), pxClampQ15((127 * xa + 32641 * yb) >> 15) >> 7) << n;
        }
  }
}

TEST(Texture3, OnlyGreenCountsAndOutsideNumbersRunVariantOne) {
  IplPtr picture = colourful(16, 12);
  IplPtr black = flat(2, 2, {0, 0, 0, -1}), red = flat(2, 2, {0, 0, 255, -1}), blue = flat(2, 2, {255, 0, 0, -1});
  // These are the variants that the curve comparison above leaves out; comparing renderings with
  // each other needs no model of their pre-stage.
  for (const int n : {2, 4, 7}) {
    const std::vector<std::uint8_t> dark = rawBytes(rendered(picture.get(), texture3(black.get(), n)).get());
    EXPECT_EQ(rawBytes(rendered(picture.get(), texture3(red.get(), n)).get()), dark) << n;
    EXPECT_EQ(rawBytes(rendered(picture.get(), texture3(blue.get(), n)).get()), dark) << n;
  }
  IplPtr texture = colourful(7, 5);
  const std::vector<std::uint8_t> one = rawBytes(rendered(picture.get(), texture3(texture.get(), 1)).get());
  // Number 5 lies inside the range 1 to 8 and still renders as variant 1, just like 0 and 9
  // outside it.
  for (const int n : {5, 0, 9}) EXPECT_EQ(rawBytes(rendered(picture.get(), texture3(texture.get(), n)).get()), one) << n;
  // No texture, or one that is not BGR: nothing drawn.
  IplPtr bgra = colourful(7, 5, 4);
  for (IplImage* t : {static_cast<IplImage*>(nullptr), bgra.get()})
    for (const std::uint8_t b : rawBytes(rendered(picture.get(), texture3(t, 1)).get())) ASSERT_EQ(b, 0);
}

TEST(Texture3, TilesGiveTheWholePicture) {
  IplPtr picture = colourful(29, 19), texture = colourful(9, 13);
  for (int n = 1; n <= 8; ++n)
    expectTilesMatchWhole("texture3 " + std::to_string(n), picture.get(), texture3(texture.get(), n));
}

}  // namespace
}  // namespace faldrex
