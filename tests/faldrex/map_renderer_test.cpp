/*
 * Renders small images with ptApplyMap and compares the resulting bytes with values worked out
 * from the source formula. Sources come mostly from makeImage and a function of x, y and channel;
 * setters such as ptBlend or ptLensCorrection then change the colour map, and the render reads
 * both. An optional transform decides which source point an output pixel shows; without one,
 * pixels correspond one to one. Samples lie blue, green, red, so channel index 2 is red. The
 * handles own their objects and lend them to the calls through get().
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "ipl_image.h"
#include "support/test_images.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <memory>

namespace faldrex {
namespace {

using testing::MapPtr;
using testing::TransformPtr;
using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

// A step in x adds 53, in y 31 and in c 97, modulo 256, so a render that slips a column or row or
// swaps channels gives other bytes. For example, pattern(0, 1, 2) is 31 + 194 = 225.
int pattern(int x, int y, int c) { return (x * 53 + y * 31 + c * 97) % 256; }

// A flat picture: as a source, any variation in the result comes from the map; as a destination,
// the known value shows whether a call wrote to it.
IplPtr filled(int value, int width = 5, int height = 4) {
  return makeImage(width, height, IPL_DEPTH_8U, 3, [=](int, int, int) { return value; });
}

TEST(MapRenderer, IdentityMapCopiesEightBitPixelsExactly) {
  IplPtr src = makeImage(7, 5, IPL_DEPTH_8U, 3, pattern);
  IplPtr dst = makeImage(7, 5);
  MapPtr map(ptNewColorMap());
  // The leading 1 lets the render run. The two -1 values cannot be a row count or row index, so
  // they show whether the call filled them in.
  PtProgress progress{1, -1, -1};
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, &progress));
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(src.get()));
  EXPECT_EQ(progress.totalRows, 5);
  // The current row is an index, so after 5 rows it stands at 4.
  EXPECT_EQ(progress.currentRow, 4);

  // Through the identity transform the bilinear read hits whole pixels: the same copy, except that
  // the last column and row are reached only with a fraction of 32767 and may come out one lower.
  TransformPtr identity(ptNewTransform(0, 0, 7, 5));
  IplPtr viaTransform = makeImage(7, 5);
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, viaTransform.get(), map.get(), identity.get(), nullptr));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) {
        // Source minus result, so a positive difference means the transformed copy came out
        // darker.
        const int d = pattern(x, y, c) - sampleAt(viaTransform.get(), x, y, c);
        // Inside the picture the expected difference is 0. On the last column or row d is compared
        // with itself and passes, which leaves the limit of 0 or 1 to the next assertion.
        ASSERT_EQ(d, x < 6 && y < 4 ? 0 : d) << x << "," << y;
        ASSERT_TRUE(d == 0 || d == 1);
      }
}

TEST(MapRenderer, SixteenBitSamplesAreHalved) {
  // 65535 halves to 32767 and 256 to 128; shifting those right by 7 gives the bytes 255 and 1
  // expected below.
  IplPtr src = makeImage(2, 1, IPL_DEPTH_16U, 3, [](int x, int, int) { return x == 0 ? 65535 : 256; });
  IplPtr dst = makeImage(2, 1);
  MapPtr map(ptNewColorMap());
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, nullptr));
  EXPECT_EQ(sampleAt(dst.get(), 0, 0, 1), 255);
  EXPECT_EQ(sampleAt(dst.get(), 1, 0, 1), 1);
}

TEST(MapRenderer, SecondSourceMustMatchAndBlendsByWeight) {
  IplPtr src = makeImage(5, 4, IPL_DEPTH_8U, 3, pattern);
  IplPtr other = makeImage(5, 4, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return 255 - pattern(x, y, c); });
  // One row shorter than the source, which is enough for the call to refuse it.
  IplPtr shortOne = makeImage(5, 3, IPL_DEPTH_8U, 3, pattern);
  MapPtr map(ptNewColorMap());
  IplPtr dst = filled(9);
  const auto before = rawBytes(dst.get());
  PtProgress progress{1, -1, -1};
  EXPECT_FALSE(ptApplyMap(src.get(), shortOne.get(), dst.get(), map.get(), nullptr, &progress));
  EXPECT_EQ(rawBytes(dst.get()), before);
  // Still -1: a refused call returns before it reports a row count, unlike a stopped one, which
  // has already set it.
  EXPECT_EQ(progress.totalRows, -1);

  // Given but not asked for by the map: not read.
  ASSERT_TRUE(ptApplyMap(src.get(), other.get(), dst.get(), map.get(), nullptr, nullptr));
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(src.get()));

  // The same map now asks for the second source at 50 percent. Since the two pictures add up to
  // 255 at each sample, the blend is 127 throughout: 97 and 158, for instance, give 255 / 2 = 127.
  ptBlend(map.get(), 50);
  ASSERT_TRUE(ptApplyMap(src.get(), other.get(), dst.get(), map.get(), nullptr, nullptr));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(sampleAt(dst.get(), x, y, c), (pattern(x, y, c) + 255 - pattern(x, y, c)) / 2);
}

// A leading 0 in the progress record stops the render. The row count is already set by then, but
// no row has begun and the destination keeps its bytes.
TEST(MapRenderer, StoppedBeforeTheFirstRow) {
  IplPtr src = makeImage(5, 4, IPL_DEPTH_8U, 3, pattern);
  IplPtr dst = filled(9);
  const auto before = rawBytes(dst.get());
  MapPtr map(ptNewColorMap());
  PtProgress progress{0, -1, -1};
  EXPECT_FALSE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, &progress));
  EXPECT_EQ(progress.totalRows, 4);
  EXPECT_EQ(progress.currentRow, -1);
  EXPECT_EQ(rawBytes(dst.get()), before);
}

TEST(MapRenderer, TransformOutsideTheSourceRepeatsTheEdge) {
  IplPtr src = makeImage(6, 3, IPL_DEPTH_8U, 3, pattern);
  // Narrower than the source, which the transform allows. Output columns 0 to 3 look at source
  // columns -100 to -97, all clamped to column 0, so the expected value does not depend on x.
  IplPtr dst = makeImage(4, 3);
  MapPtr map(ptNewColorMap());
  TransformPtr t(ptNewTransform(0, 0, 6, 3));
  ptTransformShift(t.get(), 100, 0);  // every output pixel shows a point 100 pixels left of the source
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), t.get(), nullptr));
  for (int y = 0; y < 2; ++y)  // the last row is reached with a fraction of 32767
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(sampleAt(dst.get(), x, y, c), pattern(0, y, c));
}

TEST(MapRenderer, AberrationScalesRedAndBlueAboutTheSourceCentre) {
  IplPtr src = makeImage(9, 9, IPL_DEPTH_8U, 3, pattern);
  IplPtr dst = makeImage(9, 9);
  MapPtr map(ptNewColorMap());
  ptAberration(map.get(), 25000, 0);  // red scaled by 1.5 about the centre, blue untouched
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, nullptr));
  // Counts red samples that moved, out of the 64 compared. Not all of them need differ: near the
  // centre the scaling hardly shifts a pixel, and different source points can hold equal bytes.
  int redDiffers = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Blue and green must stay exact, which shows that only the red plane is resampled.
      ASSERT_EQ(sampleAt(dst.get(), x, y, 0), pattern(x, y, 0));
      ASSERT_EQ(sampleAt(dst.get(), x, y, 1), pattern(x, y, 1));
      redDiffers += sampleAt(dst.get(), x, y, 2) != pattern(x, y, 2);
    }
  EXPECT_GT(redDiffers, 30);
  // Red of the corner pixel comes from 1.5 times its distance from the centre (4.5, 4.5): clamped to
  // the corner itself.
  EXPECT_EQ(sampleAt(dst.get(), 0, 0, 2), pattern(0, 0, 2));
}

TEST(MapRenderer, LensFallOffAtTheFrameCentre) {
  // A 1000 x 1000 frame moved so that the output pixel (0, 0) sits on its centre: R = 1000 and the
  // factor there is 32720 / 32768.
  for (int amount : {100, -100}) {
    IplPtr src = makeImage(2, 2, IPL_DEPTH_8U, 3, [](int, int, int c) { return 60 + 90 * c; });
    IplPtr dst = makeImage(1, 1);
    MapPtr map(ptNewColorMap());
    ptLensCorrection(map.get(), amount, 0);
    TransformPtr t(ptNewTransform(0, 0, 1000, 1000));
    ptTransformShift(t.get(), -500, -500);
    ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), t.get(), nullptr));
    const int factor = amount > 0 ? 32720 : 32815;  // darkening divides: 2^30 / 32720
    // The byte is widened by 7 bits, multiplied by the factor and narrowed again, truncating at
    // both shifts. With 32720, the byte 60 becomes 7680, then 7668, then 59.
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(sampleAt(dst.get(), 0, 0, c), std::min((((60 + 90 * c) << 7) * factor >> 15) >> 7, 255)) << amount;
  }
}

TEST(MapRenderer, LensBrightensAndDarkensTowardsTheCorners) {
  IplPtr src = filled(128, 40, 30);
  MapPtr brighten(ptNewColorMap()), darken(ptNewColorMap());
  ptLensCorrection(brighten.get(), 100, 0);
  ptLensCorrection(darken.get(), -100, -1000000);  // a radius below one pixel is taken as one
  IplPtr bright = makeImage(40, 30), dark = makeImage(40, 30);
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, bright.get(), brighten.get(), nullptr, nullptr));
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dark.get(), darken.get(), nullptr, nullptr));
  // Pixel (20, 15) is the centre of the 40 x 30 picture, and the source is flat, so the difference
  // is the lens alone.
  EXPECT_GT(sampleAt(bright.get(), 0, 0, 1), sampleAt(bright.get(), 20, 15, 1));
  // The corner is 25 pixels from the centre, far beyond the one-pixel radius, so darkening takes
  // it to black.
  EXPECT_EQ(sampleAt(dark.get(), 0, 0, 1), 0);
}

TEST(MapRenderer, LensOnAFrameFarFromTheSource) {
  // Distances of several hundred thousand pixels from a one-pixel radius: the lens terms wrap.
  IplPtr src = filled(128, 6, 4);
  MapPtr map(ptNewColorMap());
  ptLensCorrection(map.get(), -100, -1000000);
  TransformPtr t(ptNewTransform(0, 0, 6, 4));
  ptTransformShift(t.get(), 300000, -250000);
  IplPtr dst = makeImage(6, 4);
  // Only completion is checked. The wrapped terms make the pixel values unsuitable as
  // expectations.
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), t.get(), nullptr));
}

TEST(MapRenderer, TechnicolorMixesRedAndGreen) {
  IplPtr src = makeImage(1, 1, IPL_DEPTH_8U, 3, [](int, int, int c) { return c == 0 ? 50 : (c == 1 ? 100 : 200); });
  IplPtr dst = makeImage(1, 1);
  MapPtr map(ptNewColorMap());
  // With these weights red and green come through unchanged, while blue, 50 in the source, ends at
  // 0. The three source values differ so that a swapped channel would show.
  ptTechnicolor(map.get(), 1, 0, 0, 0, 1, 0);
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, nullptr));
  EXPECT_EQ(sampleAt(dst.get(), 0, 0, 0), 0);
  EXPECT_EQ(sampleAt(dst.get(), 0, 0, 1), 100);
  EXPECT_EQ(sampleAt(dst.get(), 0, 0, 2), 200);
}

TEST(MapRenderer, UnfitImagesAreRefusedAndHugeGainsSaturate) {
  MapPtr map(ptNewColorMap());
  IplPtr src = makeImage(5, 4, IPL_DEPTH_8U, 3, pattern);
  IplPtr grey = makeImage(5, 4, IPL_DEPTH_8U, 1);
  IplPtr larger = filled(9, 6, 4);
  IplPtr dst = filled(9);
  const auto before = rawBytes(larger.get());
  EXPECT_FALSE(ptApplyMap(grey.get(), nullptr, dst.get(), map.get(), nullptr, nullptr));
  EXPECT_FALSE(ptApplyMap(src.get(), nullptr, grey.get(), map.get(), nullptr, nullptr));
  // Without a transform the destination may not be larger than the source, since the extra pixels
  // would have no source pixel.
  EXPECT_FALSE(ptApplyMap(src.get(), nullptr, larger.get(), map.get(), nullptr, nullptr));
  EXPECT_EQ(rawBytes(larger.get()), before);
  EXPECT_FALSE(ptApplyMap(src.get(), nullptr, dst.get(), nullptr, nullptr, nullptr));
  // Through a transform a larger destination is fine, and a one-pixel source is read at its pixel.
  IplPtr dot = makeImage(1, 1, IPL_DEPTH_8U, 3, [](int, int, int c) { return 40 * c + 10; });
  TransformPtr t(ptNewTransform(0, 0, 1, 1));
  ptTransformScale(t.get(), 0.5f, 0.5f);
  // Rendering into this image has to follow the check that the refused call left it alone.
  // Wherever the scaled position falls, it clamps to the single source pixel, whose red is 40 * 2
  // + 10 = 90.
  ASSERT_TRUE(ptApplyMap(dot.get(), nullptr, larger.get(), map.get(), t.get(), nullptr));
  EXPECT_EQ(sampleAt(larger.get(), 5, 3, 2), 90);

  // This comes last because it changes the map that the dot render needs neutral. The sample
  // checked below starts at 53 + 31 + 97 = 181; a sample of 0 would stay 0 under any gain.
  ptRealExposure(map.get(), 5000);  // gains far beyond 32 bits
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, dst.get(), map.get(), nullptr, nullptr));
  EXPECT_EQ(sampleAt(dst.get(), 1, 1, 1), 255);
}

TEST(MapRenderer, MapAndCloneRenderARealPhotoIdentically) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = tarnwick::testing::loadBracketSet("OldHouse", 0.2);
  IplPtr src = testing::fromMat(frames[1]);
  MapPtr map(ptNewColorMap());
  // Several kinds of setting are stacked so that a clone which lost one of them would have a
  // chance to render differently.
  ptExposureSP(map.get(), 30);
  ptContrastSP(map.get(), 20);
  ptWhiteBalanceSP(map.get(), 5000, 1.05);
  ptAdjustColorGlobalSP(map.get(), 20, 30);
  // Each array holds twelve entries, and the few nonzero ones sit at different positions in each.
  const int hue[12] = {10, 0, -5, 0, 0, 20, 0, 0, 0, 0, 0, 0}, sat[12] = {20, 0, 0, 0, -30, 0, 0, 0, 0, 0, 0, 10},
            light[12] = {0, 10, 0, 0, 0, 0, -10, 0, 0, 0, 0, 0};
  ptAdjustColor(map.get(), hue, sat, light);
  ptLensCorrection(map.get(), -40, 20);
  // Cloned only after the last setting, because both maps must carry the same state when they
  // render.
  MapPtr clone(ptCloneColorMap(map.get()));
  IplPtr a = makeImage(src->width, src->height), b = makeImage(src->width, src->height);
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, a.get(), map.get(), nullptr, nullptr));
  ASSERT_TRUE(ptApplyMap(src.get(), nullptr, b.get(), clone.get(), nullptr, nullptr));
  EXPECT_EQ(rawBytes(a.get()), rawBytes(b.get()));
  // Guards the comparison above: two maps that did nothing would also agree with each other.
  EXPECT_NE(rawBytes(a.get()), rawBytes(src.get()));
}

}  // namespace
}  // namespace faldrex
