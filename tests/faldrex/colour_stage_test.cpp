/*
 * Runs single pixels through colourStage in its different forms and compares the results with
 * exact integers. The fixture holds one map per test; a test changes that map directly or through
 * fillTable, then calls run, which hands the map and a curve built from it to the stage. Changes
 * stay in the map for the later calls of the same test.
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "pt/colour_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace faldrex {
namespace {

using Rgb = std::tuple<int, int, int>;

class ColourStage : public ::testing::Test {
 protected:
  testing::MapPtr map{ptNewColorMap()};

  // The luma curve is rebuilt from the map on each call, so fields changed between two calls take
  // effect. The stage rewrites r, g and b in place; in is a copy.
  template <StageForm Form>
  Rgb run(Rgb in) {
    const LumaCurve curve(*map);
    auto [r, g, b] = in;
    colourStage<Form>(*map, &curve, r, g, b);
    return {r, g, b};
  }

  // Gives all twelve hue slots the same setting, so the outcome does not depend on which slots a
  // pixel's hue falls between.
  void fillTable(int hue, int saturation, int lightness) {
    int h[12], s[12], l[12];
    for (int k = 0; k < 12; ++k) h[k] = hue, s[k] = saturation, l[k] = lightness;
    ptAdjustColor(map.get(), h, s, l);
  }
};

TEST_F(ColourStage, PlainFormKeepsPixelsInRangeAndFitsOthers) {
  EXPECT_EQ(run<StageForm::Plain>({32640, 1280, 640}), Rgb(32640, 1280, 640));
  EXPECT_EQ(run<StageForm::Plain>({65535, 32000, 1000}), Rgb(32767, 32767, 32767));
  // The luma of about 8801 is kept while the chroma shrinks by 8801 / 9801, just enough to bring
  // the lowest channel from -1000 to 0.
  EXPECT_EQ(run<StageForm::Plain>({20000, 5000, -1000}), Rgb(18857, 5388, 0));
}

TEST_F(ColourStage, CurveFormWithTheIdentityCurve) {
  EXPECT_EQ(run<StageForm::Curve>({32640, 1280, 640}), Rgb(32446, 1327, 692));
  EXPECT_EQ(run<StageForm::Curve>({12800, 12800, 12800}), Rgb(12794, 12794, 12794));
  map->hueRotation = 1200;
  EXPECT_EQ(run<StageForm::Curve>({32640, 0, 0}), Rgb(53, 32422, 53));
  // Ten degrees is a sixth of the way from red to yellow, so green climbs a sixth of the span from
  // 53 to 32422.
  map->hueRotation = 100;
  EXPECT_EQ(run<StageForm::Curve>({32640, 0, 0}), Rgb(32422, 5447, 53));
  map->hueRotation = 0;
  map->saturation = 0;
  EXPECT_EQ(run<StageForm::Curve>({32640, 1280, 640}), Rgb(10560, 10560, 10560));
}

TEST_F(ColourStage, HueTableForms) {
  fillTable(75, 0, 0);
  EXPECT_EQ(run<StageForm::HueTable>({32640, 0, 0}), Rgb(32492, 16277, 62));
  fillTable(0, -100, 0);
  EXPECT_EQ(run<StageForm::HueTable>({32640, 1280, 640}), Rgb(10584, 10584, 10584));
  fillTable(0, 0, 100);
  // The lift grows with the spread between the largest and smallest channel. Here the spread is
  // 15000, which at full lightness adds about 7500 to each channel.
  EXPECT_EQ(run<StageForm::HueTable>({20000, 10000, 5000}), Rgb(28534, 17169, 11486));
  EXPECT_EQ(run<StageForm::CurveAndHueTable>({20000, 10000, 5000}), Rgb(32767, 32767, 32767));
  // A grey pixel gets nothing from the table.
  EXPECT_EQ(run<StageForm::HueTable>({12800, 12800, 12800}), Rgb(12800, 12800, 12800));
}

TEST_F(ColourStage, TiesResolveToOddOrderings) {
  const stage::Ordering& grb = stage::order(100, 100, 50);
  EXPECT_EQ(std::make_tuple(grb.max, grb.mid, grb.min, grb.odd), std::make_tuple(1, 0, 2, true));
  const stage::Ordering& rbg = stage::order(100, 50, 100);
  EXPECT_EQ(std::make_tuple(rbg.max, rbg.mid, rbg.min, rbg.odd), std::make_tuple(0, 2, 1, true));
}

TEST_F(ColourStage, ExtremeSettingsStayDefined) {
  // Chroma products beyond 32 bits: full saturation of a far-out pixel still lands in range.
  map->saturation = 256 * 50;
  fillTable(0, 5000, 100);
  const auto [r, g, b] = run<StageForm::CurveAndHueTable>({65535, -20000, 30000});
  for (int v : {r, g, b}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
}

}  // namespace
}  // namespace faldrex
