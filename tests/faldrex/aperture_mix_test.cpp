#include "ipl_image.h"
#include "pixel/pipelines/aperture_mix.h"
#include "tiles.h"

#include <gtest/gtest.h>

#include <array>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;
using testing::sampleAt;

// Four pictures of one size that differ at every pixel and channel.
struct FourLevels {
  std::array<IplPtr, 4> images;
  ApertureShiftState state;

  FourLevels(int width, int height, const int (&grey)[4]) {
    for (int k = 0; k < 4; ++k) {
      images[std::size_t(k)] = makeImage(width, height, IPL_DEPTH_8U, 3, [&, k](int, int, int) { return grey[k]; });
      state.images[k] = images[std::size_t(k)].get();
    }
  }
  FourLevels(int width, int height) {
    for (int k = 0; k < 4; ++k) {
      images[std::size_t(k)] = makeImage(width, height, IPL_DEPTH_8U, 3, [k](int x, int y, int c) { return (x * 13 + y * 29 + c * 61 + k * 97) % 256; });
      state.images[k] = images[std::size_t(k)].get();
    }
  }
};

RegionRect noRegion() {
  RegionRect r;
  return pxRegionInit(r, false);
}

// A flat line through (0, F) and (1, F) with the band 0..32768 pixels gives f = F at pixel (0, 0).
int mixedGreyAt(int f) {
  static const int greys[4] = {0, 64, 128, 255};
  FourLevels levels(1, 1, greys);
  ApLineFocus field;
  const bool ok = f < 0 ? setApLineFocus(field, 0, 0, 1, 0, -f, 32768 - f) : setApLineFocus(field, 0, f, 1, f, 0, 32768);
  EXPECT_TRUE(ok);
  ApertureLineArgs args = makeNodeArgs_shiftAp_line(levels.state, field);
  IplPtr dst = makeImage(1, 1);
  EXPECT_EQ(runPipeline_shiftAp_line(args, dst.get(), noRegion()), 0);
  return sampleAt(dst.get(), 0, 0, 1);
}

TEST(ApertureMix, FocusBandsPickOrMixTheFourLevels) {
  // Levels are greys 0, 64, 128 and 255. Each band's edge takes the unmixed level above it; a mix
  // at t = 0 equals the level below.
  const int cases[][2] = {
      {-1, 0},     {0, 0},       {2048, 32},   {4095, 63},   {4096, 64},   {10239, 64},  {10240, 64},
      {12288, 96}, {14335, 127}, {14336, 128}, {24575, 128}, {24576, 128}, {28672, 191}, {32767, 254},
      {32768, 255}, {1000000, 255}};
  for (const auto& [f, grey] : cases) EXPECT_EQ(mixedGreyAt(f), grey) << "focus " << f;
}

TEST(ApertureMix, CircleFocusIsZeroAtTheInnerAndFullAtTheOuterRadius) {
  ApCircleFocus field;
  ASSERT_TRUE(setApCircleFocus(field, 50, 40, 10, 50));
  const int cases[][3] = {{0, 0, -8192}, {10, 0, 0}, {0, -10, 0}, {6, 8, 0}, {30, 0, 16384}, {50, 0, 32768}, {30, -40, 32768}};
  for (const auto& [dx, dy, f] : cases) {
    field.beginRow(40 + dy);
    EXPECT_EQ(field.eval(50 + dx), f) << dx << ", " << dy;
  }
}

TEST(ApertureMix, LineFocusMeasuresTheDistanceAcrossTheLine) {
  struct Case {
    int x1, y1, x2, y2, x, y, f;
  };
  // Inner distance 8, outer 40: a band of 32 pixels, 1024 per pixel.
  const Case cases[] = {
      {0, 20, 100, 20, 77, 20, -8192},  // on a horizontal line
      {0, 20, 100, 20, 3, 28, 0},       // it measures the vertical distance
      {0, 20, 100, 20, 3, -20, 32768},
      {30, 0, 30, 100, 30, 5, -8192},   // a vertical line measures the horizontal distance
      {30, 0, 30, 100, 22, 5, 0},
      {30, 0, 30, 100, 70, 99, 32768},
  };
  for (const Case& c : cases) {
    ApLineFocus field;
    ASSERT_TRUE(setApLineFocus(field, c.x1, c.y1, c.x2, c.y2, 8, 40));
    field.beginRow(c.y);
    EXPECT_EQ(field.eval(c.x), c.f) << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " at " << c.x << "," << c.y;
  }
}

TEST(ApertureMix, SlantedLineScalesByTheTrueDistance) {
  // The diagonal y = x, sharp within 0 and blurred from 32 pixels: (0, 45) lies 31.8 pixels from the
  // line, (0, 46) 32.5. A slanted line must blur as a straight one does.
  ApLineFocus field;
  ASSERT_TRUE(setApLineFocus(field, 0, 0, 64, 64, 0, 32));
  field.beginRow(45);
  EXPECT_GT(field.eval(0), 24576);
  EXPECT_LT(field.eval(0), 32768);
  field.beginRow(46);
  EXPECT_GE(field.eval(0), 32768);
  field.beginRow(0);
  EXPECT_EQ(field.eval(0), 0);
}

TEST(ApertureMix, FieldsWithoutABandAreRefused) {
  ApCircleFocus circle;
  ASSERT_TRUE(setApCircleFocus(circle, 1, 2, 3, 9));
  EXPECT_FALSE(setApCircleFocus(circle, 5, 5, 20, 20));
  EXPECT_EQ(circle.cx, 1);
  ApLineFocus line;
  EXPECT_FALSE(setApLineFocus(line, 4, 4, 4, 4, 0, 10));
  EXPECT_FALSE(setApLineFocus(line, 0, 0, 10, 3, 7, 7));
  EXPECT_EQ(line.norm, 0);
}

TEST(ApertureMix, InsideTheDiscIsSharpAndBeyondItFullyBlurred) {
  FourLevels levels(40, 30);
  ApCircleFocus field;
  ASSERT_TRUE(setApCircleFocus(field, 20, 15, 5, 12));
  ApertureRoundArgs args = makeNodeArgs_shiftAp_round(levels.state, field);
  IplPtr dst = makeImage(40, 30);
  EXPECT_EQ(runPipeline_shiftAp_round(args, dst.get(), noRegion()), 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const int d2 = (x - 20) * (x - 20) + (y - 15) * (y - 15);
      const IplImage* expected = d2 < 25 ? levels.state.images[0] : (d2 >= 144 ? levels.state.images[3] : nullptr);
      if (!expected) continue;
      for (int c = 0; c < 3; ++c) ASSERT_EQ(sampleAt(dst.get(), x, y, c), sampleAt(expected, x, y, c)) << x << ", " << y;
    }
  // The record's field is the one it was made with.
  EXPECT_EQ(pxSlot<4>(args).dy2, 0);
}

TEST(ApertureMix, TilesMatchTheWholePicture) {
  FourLevels levels(23, 17);
  ApCircleFocus circle;
  ASSERT_TRUE(setApCircleFocus(circle, 9, 8, 2, 11));
  ApertureRoundArgs round = makeNodeArgs_shiftAp_round(levels.state, circle);
  testing::expectTilesMatchWhole(23, 17, IPL_DEPTH_8U, [&](IplImage* dst, const RegionRect& r) { runPipeline_shiftAp_round(round, dst, r); });
  ApLineFocus line;
  ASSERT_TRUE(setApLineFocus(line, 0, 3, 22, 12, 1, 9));
  ApertureLineArgs lineArgs = makeNodeArgs_shiftAp_line(levels.state, line);
  testing::expectTilesMatchWhole(23, 17, IPL_DEPTH_8U, [&](IplImage* dst, const RegionRect& r) { runPipeline_shiftAp_line(lineArgs, dst, r); });
}

}  // namespace
}  // namespace faldrex
