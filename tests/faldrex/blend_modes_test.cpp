/*
 * Tests the blend modes through their table of functions, on whole images instead of single
 * pixels. A call takes the source, destination and layer, then the keep-alpha flag, the opacity in
 * percent, the placement number and an optional region. The checks cover name lookup, opacity
 * conversion, alpha handling, layer placement, rendering in place and in tiles, and refused
 * images. Several of them render the placed layer alone, with the opacity mode at 100 percent, and
 * use it as the reference for the others.
 */
#include "ipl_image.h"
#include "pixel/blend/blend_modes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

// Looks the mode up by name, so most tests don't depend on table positions, and hands back the
// function's status so that callers can expect either 0 or -1.
int blend(const char* mode, IplImage* src, IplImage* dst, IplImage* layer, int keepAlpha, int percent, int placement,
          const EffectRegion* region = nullptr) {
  const int index = pxBlendModeIndex(mode);
  EXPECT_LT(index, kBlendModeCount) << mode;
  return BlendModeTable[index].fn(src, dst, layer, keepAlpha, percent, placement, region);
}

// Colour and alpha get different slopes, so coverage doesn't simply follow the colours. For x = 1,
// y = 1, c = 1 and seed 1 the sample is 37 + 71 + 90 + 1 = 199.
IplPtr colourful(int width, int height, int channels, int seed) {
  return makeImage(width, height, IPL_DEPTH_8U, channels,
                   [=](int x, int y, int c) { return c == 3 ? (x * 53 + y * 29 + seed) % 256 : (x * 37 + y * 71 + c * 90 + seed) % 256; });
}

TEST(BlendModes, NamesMatchExactlyInTableOrder) {
  const char* const expected[] = {"opacity",    "darken",       "lighten",   "multiply",   "screen",
                                  "color_dodge", "color_burn",  "linear_dodge", "linear_burn", "overlay",
                                  "hard_light", "soft_light",   "vivid_light", "linear_light", "pin_light",
                                  "hard_mix",   "difference",   "exclude",   "color",      "luminosity"};
  // The table and the name list are separate arrays that must agree in order. The lookup has to
  // return that same position, since callers index the table with it.
  for (int i = 0; i < kBlendModeCount; ++i) {
    EXPECT_STREQ(BlendModeTable[i].name, expected[i]);
    EXPECT_STREQ(BlendModeNames[i], expected[i]);
    EXPECT_EQ(pxBlendModeIndex(expected[i]), i);
  }
  // Lookup is exact: capitals, a trailing space and an empty name all miss. A miss gives
  // kBlendModeCount, one past the last valid index, so callers must compare before they index.
  for (const char* unknown : {"Multiply", "SCREEN", "multiply ", "", "normal"})
    EXPECT_EQ(pxBlendModeIndex(unknown), kBlendModeCount) << unknown;
  EXPECT_EQ(pxBlendModeIndex(nullptr), kBlendModeCount);
}

TEST(BlendModes, OpacityPercentTruncatesTowardZero) {
  // The conversion is percent * 32768 / 100 with the fraction dropped: 99 gives 32440.32 and so
  // 32440, and 1 gives 327.68 and so 327, not 328. For -1 it gives -327, where rounding down would
  // give -328.
  for (const auto& [percent, q15] : {std::pair{100, 32768}, std::pair{99, 32440}, std::pair{50, 16384},
                                     std::pair{33, 10813}, std::pair{1, 327}, std::pair{0, 0}, std::pair{-1, -327}})
    EXPECT_EQ(pxOpacityFromPercent(percent), q15) << percent;
  // 65535 is the largest percent whose product with 32768 still fits a signed 32-bit int; 65536
  // would reach 2^31.
  EXPECT_EQ(pxOpacityFromPercent(1 << 20), pxOpacityFromPercent(65535));
}

TEST(BlendModes, ZeroOpacityKeepsTheSource) {
  IplPtr layer3 = colourful(7, 5, 3, 11), layer4 = colourful(7, 5, 4, 13);
  IplPtr src3 = colourful(9, 6, 3, 1);
  // Alpha cycles through 0, 127 and 254, so empty and partly covered pixels both occur in each
  // row.
  IplPtr src4 = makeImage(9, 6, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return c == 3 ? ((x + y) % 3) * 127 : 20 * x + c; });
  for (int i = 0; i < kBlendModeCount; ++i) {
    for (IplImage* layer : {layer3.get(), layer4.get()}) {
      IplPtr dst = makeImage(9, 6);
      ASSERT_EQ(BlendModeTable[i].fn(src3.get(), dst.get(), layer, 0, 0, 2, nullptr), 0);
      EXPECT_EQ(rawBytes(dst.get()), rawBytes(src3.get())) << BlendModeNames[i];
    }
    // The number relies on color and luminosity being the last two entries, at 18 and 19, as the
    // order test expects. A mode inserted before them would shift this limit.
    if (i >= 18) continue;  // the whole-pixel modes are checked below
    // A four-channel source keeps its alpha; where it is empty, the layer's colour shows.
    IplPtr dst = makeImage(9, 6, IPL_DEPTH_8U, 4);
    ASSERT_EQ(BlendModeTable[i].fn(src4.get(), dst.get(), layer3.get(), 0, 0, 1, nullptr), 0);
    IplPtr placed = makeImage(9, 6);
    // Full opacity writes the layer's own colours. The placement must be 1, as in the call above,
    // or the empty pixels would be compared with the wrong layer pixels.
    blend("opacity", src3.get(), placed.get(), layer3.get(), 0, 100, 1);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 9; ++x) {
        const int alpha = sampleAt(src4.get(), x, y, 3);
        ASSERT_EQ(sampleAt(dst.get(), x, y, 3), alpha) << BlendModeNames[i];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(sampleAt(dst.get(), x, y, c), alpha ? sampleAt(src4.get(), x, y, c) : sampleAt(placed.get(), x, y, c))
              << BlendModeNames[i] << " " << x << "," << y;
      }
  }
}

TEST(BlendModes, FullOpacityWritesThePlacedLayer) {
  // A (2w + 1) x (2h + 1) layer fitted top-left lands every picture pixel on layer pixel (2x, 2y).
  IplPtr src = colourful(6, 4, 3, 3), layer = colourful(13, 9, 3, 17), dst = makeImage(6, 4);
  // The step from one picture pixel to the next is exactly two layer pixels, so nothing is
  // interpolated and equality can be exact: picture pixel (5, 3) takes layer pixel (10, 6).
  ASSERT_EQ(blend("opacity", src.get(), dst.get(), layer.get(), 0, 100, 1), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(sampleAt(dst.get(), x, y, c), sampleAt(layer.get(), 2 * x, 2 * y, c));
}

TEST(BlendModes, AlphaIsComposedOrKept) {
  // The width of 256 puts each alpha value from 0 to 255 in a row once, with alpha equal to x.
  IplPtr src = makeImage(256, 2, IPL_DEPTH_8U, 4, [](int x, int y, int c) { return c == 3 ? x : (x + 40 * c + y) % 256; });
  IplPtr layer3 = colourful(16, 3, 3, 5), layer4 = colourful(16, 3, 4, 7);
  for (const char* mode : {"multiply", "opacity", "color", "luminosity", "vivid_light"})
    for (IplImage* layer : {layer3.get(), layer4.get()}) {
      IplPtr dst = makeImage(256, 2, IPL_DEPTH_8U, 4);
      // The flag before the opacity is 1, so alpha must come through unchanged at 73 percent, even
      // under a layer that has its own alpha.
      ASSERT_EQ(blend(mode, src.get(), dst.get(), layer, 1, 73, 2), 0);
      for (int x = 0; x < 256; ++x) ASSERT_EQ(sampleAt(dst.get(), x, 1, 3), x) << mode << " alpha " << x;
    }
  // An opaque source stays opaque when alpha is composed (loops 2 and 3).
  IplPtr opaque = makeImage(8, 3, IPL_DEPTH_8U, 4, [](int x, int, int c) { return c == 3 ? 255 : 30 * x; });
  for (IplImage* layer : {layer3.get(), layer4.get()}) {
    IplPtr dst = makeImage(8, 3, IPL_DEPTH_8U, 4);
    // Here alpha is composed as base + opacity - base * opacity, which stays at full for a full
    // base. An alpha of 255 must therefore count as complete coverage, or the result would drop
    // below 255.
    ASSERT_EQ(blend("screen", opaque.get(), dst.get(), layer, 0, 100, 0), 0);
    for (int x = 0; x < 8; ++x) ASSERT_EQ(sampleAt(dst.get(), x, 2, 3), 255);
  }
  // keepAlpha over a three-channel source writes four-channel pixels, opaque.
  IplPtr src3 = colourful(8, 3, 3, 9), dst = makeImage(8, 3, IPL_DEPTH_8U, 4);
  ASSERT_EQ(blend("overlay", src3.get(), dst.get(), layer4.get(), 1, 60, 2), 0);
  for (int x = 0; x < 8; ++x) ASSERT_EQ(sampleAt(dst.get(), x, 0, 3), 255);
}

TEST(BlendModes, InPlaceEqualsASeparateDestination) {
  for (const int channels : {3, 4}) {
    IplPtr src = colourful(11, 7, channels, 2), layer = colourful(5, 9, channels, 19);
    IplPtr separate = makeImage(11, 7, IPL_DEPTH_8U, channels);
    ASSERT_EQ(blend("soft_light", src.get(), separate.get(), layer.get(), 0, 80, 0), 0);
    // This call overwrites src, so the separate rendering has to come first. It works only if each
    // source pixel is read before its place is written.
    ASSERT_EQ(blend("soft_light", src.get(), src.get(), layer.get(), 0, 80, 0), 0);
    EXPECT_EQ(rawBytes(src.get()), rawBytes(separate.get())) << channels;
  }
}

TEST(BlendModes, PlacementNumbersSelectThePlacement) {
  // The layer is tall and the picture wide. With equal proportions, covering, fitting and
  // stretching would scale alike and the comparisons below could not tell them apart.
  IplPtr src = colourful(10, 6, 3, 4), layer = colourful(17, 23, 3, 8);
  const auto render = [&](int placement) {
    IplPtr dst = makeImage(10, 6);
    EXPECT_EQ(blend("opacity", src.get(), dst.get(), layer.get(), 0, 100, placement), 0);
    return rawBytes(dst.get());
  };
  const auto cover = render(0);
  // Numbers outside 0 to 3 fall back to placement 0 and are not refused.
  EXPECT_EQ(render(4), cover);
  EXPECT_EQ(render(-1), cover);
  const auto fit = render(1), stretch = render(2), stamp = render(3);
  EXPECT_NE(fit, cover);
  EXPECT_NE(stretch, cover);
  EXPECT_NE(stamp, cover);
  EXPECT_NE(fit, stretch);
  EXPECT_NE(stamp, stretch);
}

TEST(BlendModes, TilesWithARegionMatchTheWholePicture) {
  const int w = 23, h = 17;
  IplPtr picture = colourful(w, h, 4, 6), layer = colourful(9, 7, 4, 21);
  IplPtr whole = makeImage(w, h, IPL_DEPTH_8U, 4);
  ASSERT_EQ(blend("hard_light", picture.get(), whole.get(), layer.get(), 0, 70, 0), 0);
  IplPtr tiled = makeImage(w, h, IPL_DEPTH_8U, 4);
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 10) {
      // Steps of 10 and 8 don't divide 23 x 17, so the last column of tiles is 3 pixels wide and
      // the last row 1 pixel high.
      const cv::Rect cell(x, y, std::min(10, w - x), std::min(8, h - y));
      IplPtr tile = makeImage(cell.width, cell.height, IPL_DEPTH_8U, 4);
      // OpenCV's copyTo keeps the target's buffer only if size and type already match, so the tile
      // is made with the cell's size and the picture's four channels.
      testing::asMat(picture.get())(cell).copyTo(testing::asMat(tile.get()));
      // Gives the tile's position and the size of the whole picture. Without it the layer would be
      // placed afresh on each tile, and the tiles would not join up.
      const EffectRegion region{picture.get(), x, y, w, h};
      ASSERT_EQ(blend("hard_light", tile.get(), tile.get(), layer.get(), 0, 70, 0, &region), 0);
      testing::asMat(tile.get()).copyTo(testing::asMat(tiled.get())(cell));
    }
  EXPECT_EQ(rawBytes(tiled.get()), rawBytes(whole.get()));
}

TEST(BlendModes, RefusesImagesTheLoopCannotWrite) {
  IplPtr src3 = colourful(6, 4, 3, 1), src4 = colourful(6, 4, 4, 1), layer = colourful(6, 4, 3, 2);
  IplPtr grey = makeImage(6, 4, IPL_DEPTH_8U, 1), bigger = makeImage(7, 4);
  IplPtr dst3 = makeImage(6, 4), dst4 = makeImage(6, 4, IPL_DEPTH_8U, 4);
  // Kept to show that the checks come before any writing: a refused call must not leave a
  // half-drawn destination.
  const auto before3 = rawBytes(dst3.get()), before4 = rawBytes(dst4.get());
  EXPECT_EQ(blend("multiply", src4.get(), dst3.get(), layer.get(), 0, 50, 0), -1);  // needs 4 bytes per pixel
  EXPECT_EQ(blend("multiply", src3.get(), dst3.get(), layer.get(), 1, 50, 0), -1);  // keepAlpha writes 4
  // The channel count must match exactly. Without keepAlpha a three-channel source writes three
  // bytes per pixel, so a roomier four-channel destination is refused too.
  EXPECT_EQ(blend("multiply", src3.get(), dst4.get(), layer.get(), 0, 50, 0), -1);
  EXPECT_EQ(blend("multiply", src3.get(), bigger.get(), layer.get(), 0, 50, 0), -1);
  EXPECT_EQ(blend("multiply", src3.get(), dst3.get(), grey.get(), 0, 50, 0), -1);
  EXPECT_EQ(blend("multiply", grey.get(), dst3.get(), layer.get(), 0, 50, 0), -1);
  EXPECT_EQ(blend("multiply", src3.get(), dst3.get(), nullptr, 0, 50, 0), -1);
  EXPECT_EQ(rawBytes(dst3.get()), before3);
  EXPECT_EQ(rawBytes(dst4.get()), before4);
}

}  // namespace
}  // namespace faldrex
