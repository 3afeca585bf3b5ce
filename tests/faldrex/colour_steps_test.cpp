/*
 * Covers the colour steps that work on whole images or on the map: sepia on raw bytes, the
 * technicolor presets, the preset curve step and the curve map pipeline. The sepia tests use
 * hand-built buffers, while the curve tests share one synthetic picture and one easily recognised
 * curve set. Besides the colours, the tests check what has to stay untouched, such as row padding,
 * bytes between the colour bytes and the fields of the map.
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "ipl_image.h"
#include "pixel/pipelines/curve_map.h"
#include "pt/color_map.h"
#include "pt/colour_steps.h"
#include "tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::MapPtr;
using testing::rawBytes;
using testing::sampleAt;

// Each output is a weighted sum of all three inputs, cut to an integer. For 100, 50, 20 the red
// sum is 39.3 + 38.45 + 3.78 = 81.5, stored as 81.
TEST(ColourSteps, SepiaOfSingleColours) {
  // The three colour bytes (red, green, blue order) before and after; sums above 255 are capped.
  const std::array<int, 3> cases[][2] = {
      {{255, 255, 255}, {255, 255, 238}},
      {{0, 0, 0}, {0, 0, 0}},
      {{100, 50, 20}, {81, 72, 56}},
      {{0, 0, 255}, {48, 42, 33}},
  };
  for (const auto& [in, out] : cases) {
    std::uint8_t px[3] = {std::uint8_t(in[0]), std::uint8_t(in[1]), std::uint8_t(in[2])};
    EXPECT_EQ(sepiaPixels(px, 0, 1, 1, 3, 0), 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), out) << in[0] << " " << in[1] << " " << in[2];
  }
}

TEST(ColourSteps, SepiaTouchesOnlyTheColourBytesOfEachPixel) {
  // Two rows of three 4-byte pixels with offset 1, each row followed by 5 spare bytes.
  const int rowBytes = 3 * 4 + 5;
  // Seven more bytes follow the last row, so a write past the end of the picture shows up in the
  // final comparison.
  std::vector<std::uint8_t> memory(2 * rowBytes + 7, 0xAB);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      std::uint8_t* px = memory.data() + r * rowBytes + 4 * c;
      px[0] = 7;                                 // not a colour byte
      // A checkerboard of white and black: black stays black under sepia, so only the white pixels
      // need new expected values.
      px[1] = px[2] = px[3] = std::uint8_t(255 * ((r + c) % 2));
    }
  std::vector<std::uint8_t> expected = memory;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      if ((r + c) % 2) {
        std::uint8_t* px = expected.data() + r * rowBytes + 4 * c;
        px[1] = 255, px[2] = 255, px[3] = 238;
      }
  sepiaPixels(memory.data(), 5, 3, 2, 4, 1);
  EXPECT_EQ(memory, expected);
  // Colour bytes that would reach into the next pixel: nothing is done.
  sepiaPixels(memory.data(), 5, 3, 2, 3, 1);
  EXPECT_EQ(memory, expected);
}

TEST(ColourSteps, TechnicolorPresetsAndTheDuotoneStep) {
  const std::array<int, 6> expected[] = {{32505, 4489, 10289, 6684, 32112, 23756},
                                         {32243, 9895, 14483, 18644, 27361, 28901},
                                         {32768, 27361, 27361, 0, 19267, 32768}};
  // Same order as the rows of expected, since one index picks both.
  void (*const presets[])(ColorMap*) = {technicolorPreset1, technicolorPreset2, technicolorPreset3};
  for (int k = 0; k < 3; ++k) {
    MapPtr map(ptNewColorMap());
    presets[k](map.get());
    EXPECT_TRUE(map->renderFlags & kRenderTechnicolor);
    EXPECT_EQ((std::array<int, 6>{map->technicolor[0], map->technicolor[1], map->technicolor[2], map->technicolor[3],
                                  map->technicolor[4], map->technicolor[5]}),
              expected[k])
        << "preset " << k + 1;
    // The duotone step changes no field of the map.
    MapPtr before(ptCloneColorMap(map.get()));
    makeDuotoneMatrix(map.get(), 1.0f, 0.2f, 0.1f, 0.0f, 0.3f, 0.9f);
    EXPECT_EQ(std::memcmp(map.get(), before.get(), sizeof(ColorMap)), 0);
  }
  technicolorPreset1(nullptr);  // a missing map is ignored
}

// Red halves, green stays, blue inverts.
CurveSet halfRedInvertBlue() {
  // Curve 0 is red, whereas channel 0 of an image sample is blue; the checks below therefore read
  // the channels in reverse.
  CurveSet set;
  set[0] = {{0, 0}, {1, 0.5f}};
  set[1] = {{0, 0}, {1, 1}};
  set[2] = {{0, 1}, {1, 0}};
  return set;
}

// The multipliers differ for column, row and channel, so a shifted pixel or swapped channel
// changes the values: one step right adds 31, one down 57, one channel 89, modulo 256.
IplPtr colourPattern(int width, int height) {
  return makeImage(width, height, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 31 + y * 57 + c * 89) % 256; });
}

// The curves reveal a second pass: red would drop to a quarter and blue would be inverted back to
// its old value. A second copy of the pattern serves as the reference because the step overwrites
// its input.
TEST(ColourSteps, PresetCurveStepMapsEveryPixelOnceInPlace) {
  IplPtr image = colourPattern(7, 5);  // padded rows
  const IplPtr original = colourPattern(7, 5);
  const std::vector<std::uint8_t> before = rawBytes(image.get());
  const int step = image->widthStep;
  pxApplyCurvePresetInPlace(image.get(), halfRedInvertBlue);
  EXPECT_EQ(image->width, 7);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(image->widthStep, step);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const int b = sampleAt(original.get(), x, y, 0), g = sampleAt(original.get(), x, y, 1), r = sampleAt(original.get(), x, y, 2);
      EXPECT_NEAR(sampleAt(image.get(), x, y, 2), r / 2, 1) << x << ", " << y;
      EXPECT_NEAR(sampleAt(image.get(), x, y, 1), g, 1) << x << ", " << y;
      EXPECT_NEAR(sampleAt(image.get(), x, y, 0), 255 - b, 1) << x << ", " << y;
    }
  const std::vector<std::uint8_t> after = rawBytes(image.get());
  // Seven pixels of three bytes end at byte 21; the rest of each row is padding and has to keep
  // its old content.
  for (int y = 0; y < 5; ++y)
    for (int i = 21; i < step; ++i) EXPECT_EQ(after[std::size_t(y * step + i)], before[std::size_t(y * step + i)]);
}

TEST(ColourSteps, CurveMapTilesMatchTheWholePicture) {
  const IplPtr src = colourPattern(11, 8);
  ChannelLuts luts;
  CurveSet set = halfRedInvertBlue();
  pxCurveSetToLuts(luts, set);
  // The curve map reads its source at the destination's own column and row: each tile has its own.
  testing::expectTilesMatchWhole(11, 8, IPL_DEPTH_8U, [&](IplImage* dst, const RegionRect& r) {
    // An unset region stands for the whole picture, which starts at 0, 0.
    const int x0 = r.set ? r.x : 0, y0 = r.set ? r.y : 0;
    // Cuts the tile's own piece out of the source, moved so that its first pixel matches the first
    // pixel of the destination. It has to outlive the run, because the arguments are made from its
    // raw pointer.
    IplPtr part = makeImage(dst->width, dst->height, IPL_DEPTH_8U, 3, [&](int x, int y, int c) { return sampleAt(src.get(), x0 + x, y0 + y, c); });
    CurveMapArgs args = makeNodeArgs_curveMap(part.get(), luts);
    EXPECT_EQ(runPipeline_curveMap(args, dst, r), 0);
  });
}

}  // namespace
}  // namespace faldrex
