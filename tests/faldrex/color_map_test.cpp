/*
 * Checks the ColorMap setters by calling them on newly created maps and reading back the fields
 * they store. Tone setters compose into the 1024-entry curve, gain setters scale the gains, and
 * the others turn their arguments into scaled integers. Many of them also raise bits in mapFlags
 * or renderFlags. Calls on one map accumulate, so their order inside a test matters. Where a
 * setting counts as neutral, a byte comparison with an untouched map shows that not even a flag
 * has changed.
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "pt/color_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace faldrex {
namespace {

using testing::MapPtr;

MapPtr newMap() { return MapPtr(ptNewColorMap()); }

// Compares the whole struct, flags and padding included, so a setter that keeps every value but
// raises a flag still makes it fail.
bool sameBytes(const ColorMap& a, const ColorMap& b) { return std::memcmp(&a, &b, sizeof(ColorMap)) == 0; }

TEST(ColorMapCreation, NewMapHoldsTheNeutralValues) {
  MapPtr map = newMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mapFlags, 0);
  EXPECT_EQ(map->renderFlags, 0);
  for (int i = 0; i < kCurveSize; ++i) ASSERT_EQ(map->curve[i], i);
  EXPECT_EQ(map->gains[0], 8192);
  EXPECT_EQ(map->gains[2], 8192);
  EXPECT_EQ(map->saturation, 256);
  EXPECT_EQ(map->histography.pixelCount, 0);

  Histography record{};
  record.pixelCount = 12;
  record.temperature = 5000;
  MapPtr withRecord(ptNewColorMapWithHistography(&record));
  EXPECT_EQ(withRecord->histography.pixelCount, 12);
  EXPECT_EQ(withRecord->histography.temperature, 5000);

  // Moving the curve off neutral first means the clone has to carry over changed entries as well
  // as the histography record.
  ptBrightnessSP(withRecord.get(), 30);
  MapPtr clone(ptCloneColorMap(withRecord.get()));
  EXPECT_TRUE(sameBytes(*clone, *withRecord));
  EXPECT_EQ(ptCloneColorMap(nullptr), nullptr);
  ptDeleteColorMap(nullptr);
}

TEST(ToneSetters, BrightnessArcKeepsBlackAndTruncatesWhite) {
  MapPtr map = newMap();
  ptBrightnessSP(map.get(), 50);
  EXPECT_EQ(map->curve[0], 0);
  EXPECT_EQ(map->curve[1023], 1022);
  EXPECT_GT(map->curve[512], 512);
  EXPECT_EQ(map->mapFlags, kMapCurve);
  // Beyond the arc's range the square root has no value: the entries fall back to 0, never garbage.
  MapPtr extreme = newMap();
  ptBrightnessSP(extreme.get(), 1000);
  for (int v : extreme->curve) ASSERT_TRUE(v >= 0 && v <= 1023);
}

TEST(ToneSetters, CurvesComposeInCallOrder) {
  MapPtr exposure = newMap(), contrast = newMap();
  ptExposureSP(exposure.get(), 40);
  ptContrastSP(contrast.get(), 20);
  MapPtr forward = newMap(), reverse = newMap();
  ptExposureSP(forward.get(), 40);
  ptContrastSP(forward.get(), 20);
  ptContrastSP(reverse.get(), 20);
  ptExposureSP(reverse.get(), 40);
  bool differ = false;
  for (int i = 0; i < kCurveSize; ++i) {
    // The later setter is looked up at the value the earlier one left behind, which is why
    // swapping the two calls gives another curve.
    ASSERT_EQ(forward->curve[i], contrast->curve[exposure->curve[i]]);
    differ |= forward->curve[i] != reverse->curve[i];
  }
  EXPECT_TRUE(differ);
  // exposure(512) = 512 + (511 * 512 * 40) / 65536
  EXPECT_EQ(exposure->curve[512], 512 + 159);
}

TEST(ToneSetters, ContrastBelowMinus33CountsAsMinus33) {
  MapPtr a = newMap(), b = newMap();
  ptContrastSP(a.get(), -50);
  ptContrastSP(b.get(), -33);
  EXPECT_TRUE(sameBytes(*a, *b));
  // Rules out that both maps are equal merely because the two calls were ignored: the limited
  // value still bends the curve.
  EXPECT_NE(a->curve[100], 100);
}

TEST(ToneSetters, WhiteBlackPointNeutralAndSplit) {
  MapPtr map = newMap(), untouched = newMap();
  // Two ways to change nothing: the full range 255 and 0, and a white point that lies below the
  // black point.
  ptWhiteBlackPoint(map.get(), 255, 0);
  ptWhiteBlackPoint(map.get(), 100, 200);
  EXPECT_TRUE(sameBytes(*map, *untouched));
  // Equal points turn the curve into a step. Level 128 sits at 128 * 1023 / 255 = 513.5, so entry
  // 513 is still black and entry 514 is already white.
  ptWhiteBlackPoint(map.get(), 128, 128);
  for (int i = 0; i <= 513; ++i) ASSERT_EQ(map->curve[i], 0) << i;
  for (int i = 514; i < kCurveSize; ++i) ASSERT_EQ(map->curve[i], 1023) << i;
}

TEST(ToneSetters, LightDarkNeutralAndDirections) {
  MapPtr map = newMap(), untouched = newMap();
  ptLightDarkSP(map.get(), 0, 0);
  EXPECT_TRUE(sameBytes(*map, *untouched));
  ptLightDarkSP(map.get(), 0, 50);  // lifts the shadows, keeps the mid point
  EXPECT_GT(map->curve[100], 100);
  EXPECT_NEAR(map->curve[511], 511, 1);
  MapPtr light = newMap();
  ptLightDarkSP(light.get(), 50, 0);  // brightens the highlights
  EXPECT_GT(light->curve[900], 900);
}

TEST(ToneSetters, CallerCurveOutsideTheRangeIsClampedWhenComposing) {
  MapPtr map = newMap();
  std::array<int, 1024> curve;
  // Runs from -2000 to 2092, past both ends of the table. Entry 0 is raised to 0, entry 600 gives
  // 400 unchanged, and entry 1000 would be 2000 and is held at 1023.
  for (int i = 0; i < 1024; ++i) curve[i] = i * 4 - 2000;
  ptApplyCurveSP(map.get(), curve.data());
  EXPECT_EQ(map->curve[0], 0);
  EXPECT_EQ(map->curve[600], 400);
  EXPECT_EQ(map->curve[1000], 1023);
  ptApplyCurveSP(map.get(), curve.data());  // indexes the map's curve: stays inside the table
  for (int v : map->curve) ASSERT_TRUE(v >= 0 && v <= 1023);
  ptApplyCurveSP(map.get(), nullptr);
}

TEST(GainSetters, ExposureDoublesAndWhiteBalanceNeutralPair) {
  MapPtr map = newMap();
  // An exposure of 100 is one doubling: each gain goes from 8192 to 16384.
  ptRealExposure(map.get(), 100);
  EXPECT_EQ(map->gains[0], 16384);
  EXPECT_EQ(map->gains[1], 16384);
  EXPECT_EQ(map->renderFlags, kRenderGains);

  MapPtr neutral = newMap(), untouched = newMap();
  // The neutral pair is 6504 with 1.001, not with 1.0; the second value alone is enough to change
  // the gains and raise the flag.
  ptWhiteBalanceSP(neutral.get(), 6504.0, 1.001);
  EXPECT_TRUE(sameBytes(*neutral, *untouched));
  ptWhiteBalanceSP(neutral.get(), 6504.0, 1.0);
  EXPECT_FALSE(sameBytes(*neutral, *untouched));
  EXPECT_EQ(neutral->renderFlags, kRenderGains);

  MapPtr warm = newMap();
  ptWhiteBalanceSP(warm.get(), 3000.0, 1.0);  // reddish light: blue is raised, red lowered
  EXPECT_LT(warm->gains[0], 8192);
  EXPECT_GT(warm->gains[2], 8192);
  MapPtr nan = newMap();
  ptWhiteBalanceSP(nan.get(), std::nan(""), 1.0);
  EXPECT_TRUE(sameBytes(*nan, *untouched));
}

TEST(StoringSetters, HueSaturationBlendLensAberrationTechnicolor) {
  MapPtr map = newMap();
  // Hue is stored in tenths of a degree and wrapped into one turn: -30 becomes -300, then 3300. A
  // full turn of 360 wraps to 0 but still raises the curve flag.
  ptAdjustColorGlobalSP(map.get(), -30, 0);
  EXPECT_EQ(map->hueRotation, 3300);
  EXPECT_EQ(map->saturation, 256);
  MapPtr full = newMap();
  ptAdjustColorGlobalSP(full.get(), 360, 0);
  EXPECT_EQ(full->hueRotation, 0);
  EXPECT_EQ(full->mapFlags, kMapCurve);
  ptAdjustColorGlobalSP(full.get(), 0, -50);
  EXPECT_EQ(full->saturation, 128);

  // The first and last slots carry different values to catch a shifted index. Hue is multiplied by
  // 4 (75 to 300), saturation becomes 256 * (100 + s) / 100 (50 to 384), and lightness 100 becomes
  // 16384.
  const int hue[12] = {75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -10};
  const int saturation[12] = {-100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
  const int lightness[12] = {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -50};
  ptAdjustColor(map.get(), hue, saturation, lightness);
  EXPECT_EQ(map->hueOffsets[0], 300);
  EXPECT_EQ(map->hueOffsets[11], -40);
  EXPECT_EQ(map->hueSaturations[0], 0);
  EXPECT_EQ(map->hueSaturations[11], 384);
  EXPECT_EQ(map->hueLightness[0], 16384);
  EXPECT_EQ(map->hueLightness[11], -8192);
  EXPECT_EQ(map->mapFlags, kMapCurve | kMapHueTable);

  MapPtr plain = newMap(), untouched = newMap();
  ptBlend(plain.get(), 0);
  ptFillLightSP(plain.get(), 70);
  EXPECT_TRUE(sameBytes(*plain, *untouched));
  ptBlend(plain.get(), 50);
  EXPECT_EQ(plain->blendAmount, 50);
  EXPECT_EQ(plain->mapFlags, kMapBlend);
  ptLensCorrection(plain.get(), 0, 50);
  EXPECT_EQ(plain->lensSize, 50);
  ptAberration(plain.get(), 100, -200);
  EXPECT_EQ(plain->aberrationRed, 100);
  EXPECT_EQ(plain->aberrationBlue, -200);
  ptTechnicolor(plain.get(), 1.0f, 0.5f, 0.0f, 0.25f, 1.0f, 0.1f);
  EXPECT_EQ(plain->technicolor[0], 32768);
  EXPECT_EQ(plain->technicolor[1], 16384);
  // Factors are scaled by 32768 and truncated: 0.1 gives 3276.8, stored as 3276.
  EXPECT_EQ(plain->technicolor[5], 3276);
  EXPECT_EQ(plain->renderFlags, kRenderTechnicolor);
}

}  // namespace
}  // namespace faldrex
