#include "ipl_image.h"
#include "pixel/core/auto_levels.h"
#include "pixel/core/matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace faldrex {
namespace {

using testing::IplPtr;
using testing::makeImage;

struct Levels {
  AutoLevelsResult result{-1, -1};
  float range = -1;
};

Levels autoLevels(const IplImage* src, const EffectRegion* region, float low, float high) {
  Levels l;
  pxAutoLevels(src, region, low, high, &l.result, &l.range);
  return l;
}

// Every level 0..255 once in every channel, spread over 16 rows of a padded image.
IplPtr uniformPicture() {
  return makeImage(16, 16, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (y * 16 + x + 85 * c) % 256; });
}

// Half the pixels at one level, half at another (all channels equal).
IplPtr twoLevels(int dark, int light) {
  return makeImage(5, 4, IPL_DEPTH_8U, 3, [=](int x, int y, int) { return (x + y) % 2 ? light : dark; });
}

TEST(AutoLevels, SearchesBlackAndWhitePointsOfTheStatisticsImage) {
  IplPtr uniform = uniformPicture();
  const Levels wide = autoLevels(uniform.get(), nullptr, 0.1f, 0.1f);
  EXPECT_FLOAT_EQ(wide.range, float(230 / 255.0) - float(25 / 255.0));
  EXPECT_EQ(wide.result.scale, 1273);
  EXPECT_EQ(wide.result.offset, -3212);

  const Levels narrow = autoLevels(uniform.get(), nullptr, 0.01f, 0.01f);
  EXPECT_EQ(narrow.result.scale, 1040);
  EXPECT_EQ(narrow.result.offset, -257);

  IplPtr split = twoLevels(64, 191);
  const Levels l = autoLevels(split.get(), nullptr, 0.1f, 0.1f);
  EXPECT_NEAR(l.range, 0.4980392, 1e-6);
  EXPECT_EQ(l.result.scale, 2056);
  EXPECT_EQ(l.result.offset, -8224);
  // The black point maps to 0, the white point to about 32768, brighter values beyond it.
  for (const auto& [in, out] : std::vector<std::array<int, 2>>{{8224, 0}, {24576, 32831}, {32640, 49022}}) {
    PixelQ15 p{in, in, in};
    pxLevelsApply(p, l.result);
    EXPECT_EQ(p.r, out) << in;
    EXPECT_EQ(p.b, out) << in;
  }
}

TEST(AutoLevels, LowersTheClipFractionsUntilThePointsSpreadAndStopsOnFlatPictures) {
  // 13 levels apart: found only once both fractions have come down to 0.
  IplPtr thirteen = twoLevels(100, 113);
  const Levels spread = autoLevels(thirteen.get(), nullptr, 0.6f, 0.6f);
  EXPECT_EQ(spread.result.offset, -12850);
  EXPECT_EQ(spread.result.scale, int(1024.0 / spread.range));
  EXPECT_GT(spread.range, 0.05f);

  // 12 levels apart, one level, or no pixel at all: no clip fractions reach a range of 0.05, so the
  // tones are kept as they are instead of searching for ever.
  IplPtr twelve = twoLevels(100, 112), flat = twoLevels(77, 77), empty = makeImage(0, 0);
  for (const IplImage* image : {twelve.get(), flat.get(), empty.get()}) {
    const Levels kept = autoLevels(image, nullptr, 0.1f, 0.1f);
    EXPECT_EQ(kept.result.scale, 1024);
    EXPECT_EQ(kept.result.offset, 0);
    EXPECT_EQ(kept.range, 1.0f);
  }
}

TEST(AutoLevels, StatisticsComeFromTheRegionsFullImage) {
  IplPtr uniform = uniformPicture();
  IplPtr tile = twoLevels(77, 77);  // flat, and of another size
  const EffectRegion region{uniform.get(), 3, 2, 16, 16};
  const Levels l = autoLevels(tile.get(), &region, 0.1f, 0.1f);
  EXPECT_EQ(l.result.scale, 1273);
  EXPECT_EQ(l.result.offset, -3212);

  // The statistics pass counts every pixel once, whatever the region says.
  LevelsHistogram empty;
  pxLevelsHistogramInit(empty);
  LevelsHistogramArgs args = makeNodeArgs_levelsHistogram(uniform.get(), empty);
  EXPECT_EQ(runPipeline_levelsHistogram(args), 0);
  const LevelsHistogram& h = pxSlot<1>(args);
  EXPECT_EQ(h.count, 256);
  for (int bin = 0; bin < 256; ++bin)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(h.bins[c][bin], 1) << c << " " << bin;
}

TEST(ColourMatrices, SaturationMixesGreyAndIdentity) {
  const Matrix3Q15 half = pxSaturationMatrix(0.5);
  EXPECT_EQ(half.m[0], 21283);
  EXPECT_EQ(half.m[1], 9617);
  EXPECT_EQ(half.m[2], 1868);
  EXPECT_EQ(half.m[3], 4899);
  EXPECT_EQ(half.m[4], 26001);
  EXPECT_EQ(half.m[5], 1868);
  EXPECT_EQ(half.m[6], 4899);
  EXPECT_EQ(half.m[7], 9617);
  EXPECT_EQ(half.m[8], 18252);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(pxSaturationMatrix(0).m[k], kGreyMatrix.m[k]);
    EXPECT_EQ(pxSaturationMatrix(1).m[k], kIdentityMatrix.m[k]);
  }
  // Above 1 colours move apart: a red pixel gets redder and its green goes below 0.
  PixelQ15 red{20000, 10000, 10000};
  pxMatrixApply(red, pxSaturationMatrix(2.0));
  EXPECT_GT(red.r, 20000);
  EXPECT_LT(red.g, 10000);
}

TEST(ColourMatrices, MonoMixTruncatesEachWeightTowardZero) {
  struct Case {
    float wr, wg, wb;
    std::array<int, 3> row;
  };
  const Case cases[] = {{0.34f, 0.48f, 0.22f, {11141, 15728, 7208}},
                        {0.81f, 0.07f, 0.12f, {26542, 2293, 3932}},
                        {-0.04f, 1.13f, -0.09f, {-1310, 37027, -2949}},
                        {0.98f, 0.68f, -0.66f, {32112, 22282, -21626}}};
  for (const Case& c : cases) {
    const Matrix3Q15 m = pxMonoMixMatrix(c.wr, c.wg, c.wb);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], c.row[k % 3]) << c.wr << " element " << k;
  }
  // Equal rows turn a pixel grey.
  PixelQ15 p{32640, 0, 16384};
  pxMatrixApply(p, pxMonoMixMatrix(0.34f, 0.48f, 0.22f));
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
}

}  // namespace
}  // namespace faldrex
