/*
 * Checks the numbered colour grades of applyColor2 against results worked out in the tests. Each
 * test builds a small synthetic picture, renders it through the color2(n) wrapper and compares the
 * output with per-pixel arithmetic, with a preset's curves or with known pixels. The last test
 * holds the grades against one another and tiles against the whole picture.
 */
#include "fixtures.h"
#include "fx/kernels.h"
#include "pixel/core/channel_luts.h"
#include "pixel/core/pixel.h"
#include "pt/curve_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

const auto color2 = variantOf<applyColor2>;

TEST(Color2, OutsideNumbersGiveTheLargestChannelAsGrey) {
  IplPtr picture = colourful(16, 12);
  // 0 and 14 lie on either side of the grades 1 to 13. 10 lies inside them and gives the same
  // grey: a pixel (200, 90, 30) becomes 200 in all three channels.
  for (const int n : {0, 14, 10}) {
    IplPtr out = rendered(picture.get(), color2(n));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const Bgr p = bgrAt(picture.get(), x, y);
        const int m = std::max({p[0], p[1], p[2]});
        ASSERT_EQ(bgrAt(out.get(), x, y), (Bgr{m, m, m})) << n << " at " << x << "," << y;
      }
  }
}

TEST(Color2, OnGreyTheSaturationStepsChangeNothing) {
  // y * 16 + x gives each grey level from 0 to 255 exactly once, so the curves are tried at every
  // byte.
  IplPtr grey = makeImage(16, 16, IPL_DEPTH_8U, 3, [](int x, int y, int) { return y * 16 + x; });
  EXPECT_EQ(rawBytes(rendered(grey.get(), color2(10)).get()), rawBytes(grey.get()));
  for (const int n : {2, 3, 4})
    expectThroughCurves(rendered(grey.get(), color2(n)).get(), grey.get(), pxColor2Preset(n), "color2 " + std::to_string(n));
}

TEST(Color2, CharacteristicPixels) {
  struct Case {
    int n;
    Bgr in, want;
  };
  const Case cases[] = {
      // Sepia of white: r' and g' pass white and are capped, b' = 30582.
      {13, {255, 255, 255}, {238, 255, 255}},
      {13, {0, 0, 255}, {69, 88, 100}},
      // Black: the gradient map's blue end at half opacity in hard light.
      {1, {0, 0, 0}, {127, 0, 0}},
  };
  for (const Case& c : cases) {
    IplPtr px = flat(1, 1, {c.in[0], c.in[1], c.in[2], -1});
    EXPECT_EQ(bgrAt(rendered(px.get(), color2(c.n)).get(), 0, 0), c.want) << c.n;
  }
}

TEST(Color2, SingleCurveGradesToneTheLuma) {
  IplPtr picture = colourful(16, 12);
  for (const int n : {11, 12}) {
    CurvePoints points;
    pxColor2SingleCurve(n)(points);
    const LutTable table = buildCurveTable(points);
    IplPtr out = rendered(picture.get(), color2(n));
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        const Bgr p = bgrAt(picture.get(), x, y);
        // The weights sum to 32768, so a grey keeps its level: with 255 << 7 = 32640 in each
        // channel the luma is 32640 again. The curve is looked up at that scale, and its result is
        // clamped before >> 7 brings it back to a byte.
        const int luma = (9798 * (p[2] << 7) + 19234 * (p[1] << 7) + 3736 * (p[0] << 7)) >> 15;
        const int v = pxClampQ15(pxLutLookup(table, luma)) >> 7;
        ASSERT_EQ(bgrAt(out.get(), x, y), (Bgr{v, v, v})) << n << " at " << x << "," << y;
      }
  }
}

TEST(Color2, EveryGradeDiffersAndTilesGiveTheWholePicture) {
  IplPtr picture = colourful(29, 19);
  std::set<std::vector<std::uint8_t>> distinct;
  for (int n = 1; n <= 13; ++n) {
    distinct.insert(rawBytes(rendered(picture.get(), color2(n)).get()));
    expectTilesMatchWhole("color2 " + std::to_string(n), picture.get(), color2(n));
  }
  EXPECT_EQ(distinct.size(), 13u);
}

}  // namespace
}  // namespace faldrex
