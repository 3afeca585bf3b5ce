/*
 * Pins down the tone curve presets: the 1024-entry tables built from them, the shape of their
 * point lists, and the functions that map a variant number to a preset. A preset is a function
 * that returns three point lists in red, green, blue order; pxCurveSetToLuts turns them into
 * tables stored blue first, and tablesOf puts these back into red-first order. The table checks
 * compare single entries or flat stretches with the level of a known point, while the other tests
 * compare the point lists themselves.
 */
#include "pixel/presets/tone_presets.h"
#include "pt/curve_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace faldrex {
namespace {

// Tables in red, green, blue order.
struct RgbTables {
  LutTable r, g, b;
};

RgbTables tablesOf(CurvePreset preset) {
  ChannelLuts luts;
  // The tables come out blue first while the preset's lists are red first, so the indices are
  // reversed in the return below.
  pxCurveSetToLuts(luts, preset());
  return {luts[2], luts[1], luts[0]};
}

// Converts a curve height from 0..1 to the Q15 level a table stores, so 0.9882 becomes about
// 32380.
int level(float y) { return curveIndex(y, 32768); }

// Entry i stands for the input i / 1023.
bool atOrBelow(int i, float x) { return float(i / 1023.0) <= x; }

// Both ends are included. The first wrong entry ends this helper, but not the test that called it.
void expectConstant(const LutTable& t, int from, int to, int value, const char* what) {
  for (int i = from; i <= to; ++i) ASSERT_EQ(t[i], value) << what << " entry " << i;
}

TEST(TonePresets, TablesAtCharacteristicPoints) {
  // Two points through the origin: a straight line of slope 0.9372, the same in red and green.
  const RgbTables strumo5 = tablesOf(makeCurves_strumo_5);
  EXPECT_EQ(strumo5.r, strumo5.g);
  // The last entry, for example, should be near 0.9372 * 32767 = 30709; the tolerance of 1 leaves
  // room for rounding.
  for (int i = 0; i < 1024; ++i) ASSERT_NEAR(strumo5.r[i], 0.9372 * 32767 * i / 1023, 1.0) << i;
  EXPECT_EQ(strumo5.b[0], 0);

  // Both points at y = 1: full intensity for every input.
  expectConstant(tablesOf(makeCurves_beattle_1b).r, 0, 1023, 32767, "beattle_1b red");
  expectConstant(tablesOf(makeCurves_beattle_5).r, 0, 1023, 32767, "beattle_5 red");

  // First point 0.2235:0: black up to that input (entries 0 to 228), rising after it.
  const RgbTables glimmer3 = tablesOf(makeCurves_glimmer_3);
  // Confirms the border used below: 228 / 1023 = 0.2229 is not past 0.2235, but 229 / 1023 =
  // 0.2239 is.
  ASSERT_TRUE(atOrBelow(228, 0.2235f) && !atOrBelow(229, 0.2235f));
  expectConstant(glimmer3.r, 0, 228, 0, "glimmer_3 red");
  EXPECT_GT(glimmer3.r[240], 0);
  EXPECT_EQ(glimmer3.r[1023], level(0.9882f));

  // Last point 0.87:1: full from entry 891 on, below full before it.
  const RgbTables lomo1 = tablesOf(makeCurves_lomo_1);
  // 0.87 * 1023 = 890.01, so 891 is the first entry past the last point.
  expectConstant(lomo1.r, 891, 1023, 32767, "lomo_1 red");
  EXPECT_LT(lomo1.r[880], 32767);
  expectConstant(tablesOf(makeCurves_beattle_1a).b, 827, 1023, level(0.7725f), "beattle_1a blue");

  // Lifted black.
  EXPECT_EQ(tablesOf(makeCurves_lomo_5).b[0], level(0.1922f));

  // lomo2_19: every table flat over the upper half.
  const RgbTables lomo2_19 = tablesOf(makeCurves_lomo2_19);
  expectConstant(lomo2_19.r, 514, 1023, 32767, "lomo2_19 red");
  expectConstant(lomo2_19.g, 530, 1023, level(0.9843f), "lomo2_19 green");
  expectConstant(lomo2_19.b, 514, 1023, level(0.9843f), "lomo2_19 blue");
  expectConstant(tablesOf(makeCurves_lomo2_7).r, 0, 132, 0, "lomo2_7 red");

  // The straight line 0:0 1:1 is the identity curve.
  const RgbTables lomo2_6 = tablesOf(makeCurves_lomo2_6);
  for (int i = 0; i < 1024; ++i) ASSERT_NEAR(lomo2_6.g[i], 32767.0 * i / 1023, 1.0) << i;

  // A falling blue list passes through both of its points.
  const RgbTables color2_5 = tablesOf(makeCurves_color2_5);
  // curveIndex with 1024 turns an input into a table entry, about 413 for 0.4039. An entry rarely
  // falls exactly on a point, hence the tolerance of 40 levels.
  EXPECT_NEAR(color2_5.b[curveIndex(0.4039f, 1024)], level(0.6901f), 40);
  EXPECT_NEAR(color2_5.b[curveIndex(0.7647f, 1024)], level(0.6823f), 40);

  // The blue list of strumo_3 reaches the builder in its given, out-of-order sequence.
  const RgbTables strumo3 = tablesOf(makeCurves_strumo_3);
  // Exact values tied to the sequence as given. Sorting the list in the preset would feed the
  // builder different segments, so keep its order.
  EXPECT_EQ(strumo3.b[256], 9495);
  EXPECT_EQ(strumo3.b[257], 9732);
  EXPECT_EQ(strumo3.b[959], 32767);
}

TEST(TonePresets, EqualListsWhereTheyAreMeantToBe) {
  const CurveSet pervol = makeCurves_pervol_1b();
  // Red and green share one list while blue has its own.
  EXPECT_EQ(pervol[0], pervol[1]);
  EXPECT_NE(pervol[1], pervol[2]);
  // The two presets share their green list but differ in red, so they still count as distinct
  // sets.
  EXPECT_EQ(makeCurves_color2_9()[1], makeCurves_texture3_4b()[1]);
  EXPECT_NE(makeCurves_color2_9()[0], makeCurves_texture3_4b()[0]);
}

struct NamedPreset {
  const char* name;
  CurvePreset make;
};

// Builds the name and the function from one token, so they cannot drift apart: PRESET(lomo_1)
// gives "lomo_1" and makeCurves_lomo_1.
#define PRESET(n) NamedPreset{#n, makeCurves_##n}
// Only presets entered here get the shape and distinctness checks below, so a new preset needs an
// entry.
const NamedPreset kAllPresets[] = {
    PRESET(lomo_1),       PRESET(lomo_2),       PRESET(lomo_3),       PRESET(lomo_4),       PRESET(lomo_5),
    PRESET(baw_1),        PRESET(baw_2),        PRESET(glimmer_1a),   PRESET(glimmer_1b),   PRESET(glimmer_3),
    PRESET(glimmer_4),    PRESET(pervol_1a),    PRESET(pervol_1b),    PRESET(pervol_3),     PRESET(beattle_1a),
    PRESET(beattle_1b),   PRESET(beattle_4),    PRESET(beattle_5),    PRESET(strumo_1a),    PRESET(strumo_1b),
    PRESET(strumo_2a),    PRESET(strumo_2b),    PRESET(strumo_3),     PRESET(strumo_5),     PRESET(lomo2_1),
    PRESET(lomo2_2),      PRESET(lomo2_3),      PRESET(lomo2_4),      PRESET(lomo2_5),      PRESET(lomo2_6),
    PRESET(lomo2_7),      PRESET(lomo2_8),      PRESET(lomo2_9),      PRESET(lomo2_10),     PRESET(lomo2_11),
    PRESET(lomo2_12),     PRESET(lomo2_13),     PRESET(lomo2_14),     PRESET(lomo2_15),     PRESET(lomo2_16),
    PRESET(lomo2_17),     PRESET(lomo2_18),     PRESET(lomo2_19),     PRESET(lomo2_20),     PRESET(color2_2),
    PRESET(color2_3),     PRESET(color2_4),     PRESET(color2_5),     PRESET(color2_6),     PRESET(color2_7),
    PRESET(color2_8),     PRESET(color2_9),     PRESET(texture3_1a),  PRESET(texture3_1b),  PRESET(texture3_2a),
    PRESET(texture3_2b),  PRESET(texture3_3a),  PRESET(texture3_3b),  PRESET(texture3_4a),  PRESET(texture3_4b),
    PRESET(texture3_6a),  PRESET(texture3_6b),  PRESET(texture3_7a),  PRESET(texture3_7b),  PRESET(texture3_8a),
    PRESET(texture3_8b),  PRESET(ColorEffect)};
#undef PRESET

// Every list has 2 to 9 points within 0..1 with x rising, except the one list kept out of order;
// and no two presets are the same set.
TEST(TonePresets, EveryPresetIsAWellFormedDistinctSet) {
  std::vector<CurveSet> seen;
  for (const NamedPreset& p : kAllPresets) {
    const CurveSet set = p.make();
    for (int k = 0; k < 3; ++k) {
      const CurvePoints& list = set[k];
      ASSERT_GE(list.size(), 2u) << p.name << " list " << k;
      ASSERT_LE(list.size(), 9u) << p.name << " list " << k;
      // List 2 is blue in a CurveSet, although the blue table has index 0 in ChannelLuts.
      const bool outOfOrder = std::string(p.name) == "strumo_3" && k == 2;
      for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(list[i].x >= 0 && list[i].x <= 1 && list[i].y >= 0 && list[i].y <= 1) << p.name << " " << k;
        // Strictly rising, so two points at the same x fail as well. The first point has no
        // predecessor to compare with.
        if (i > 0 && !outOfOrder) EXPECT_LT(list[i - 1].x, list[i].x) << p.name << " list " << k << " point " << i;
      }
    }
    // Compared before it is added, otherwise each set would meet itself and fail.
    for (const CurveSet& other : seen) ASSERT_NE(set, other) << p.name;
    seen.push_back(set);
  }
}

TEST(TonePresets, EveryCallBuildsAnIndependentSet) {
  CurveSet first = makeCurves_lomo2_3();
  const CurveSet second = makeCurves_lomo2_3();
  ASSERT_EQ(first, second);
  // One change alters a point in place and the other the length of a list, so storage shared
  // between calls would show either way.
  first[0][1].y = 0.5f;
  first[2].push_back({0.9f, 0.9f});
  // second was built before the changes and the new set after them; both must be unaffected.
  EXPECT_EQ(second, makeCurves_lomo2_3());
  EXPECT_NE(first, second);
}

TEST(TonePresets, SingleCurvesAppendBehindExistingPoints) {
  CurvePoints alone;
  curvePoints_color2_12(alone);
  ASSERT_EQ(alone.size(), 3u);
  // A point placed in the list beforehand must stay first, giving 1 + 3 = 4 points, with the rest
  // equal to the curve built alone.
  CurvePoints list{{0.25f, 0.75f}};
  curvePoints_color2_12(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (ToneCurvePoint{0.25f, 0.75f}));
  EXPECT_EQ(CurvePoints(list.begin() + 1, list.end()), alone);
  CurvePoints eleven;
  curvePoints_color2_11(eleven);
  EXPECT_EQ(eleven.size(), 5u);
}

TEST(TonePresets, VariantsTakeTheirPresetOrTheFallback) {
  // The last number in each of these three loops is the fallback variant itself; the numbers
  // before it must lead to the same preset. The returned functions are called and their sets
  // compared.
  for (const int v : {0, 6, -1, 5}) EXPECT_EQ(pxLomoPreset(v)(), makeCurves_lomo_5()) << v;
  for (const int v : {0, 21, -3, 17}) EXPECT_EQ(pxLomo2Preset(v)(), makeCurves_lomo2_17()) << v;
  // 5 lies inside the range 1 to 8 but has no preset of its own, so it falls back to 1 like the
  // numbers outside.
  for (const int v : {0, 5, 9, 1}) {
    const CurvePresetPair pair = pxTexture3Presets(v);
    EXPECT_EQ(pair.a(), makeCurves_texture3_1a()) << v;
    EXPECT_EQ(pair.b(), makeCurves_texture3_1b()) << v;
  }
  // Unlike the selectors above, these two have no fallback and return null, so a caller must test
  // the pointer before calling through it.
  for (const int v : {1, 10, 13, 14, 0, -2}) {
    EXPECT_EQ(pxColor2Preset(v), nullptr) << v;
    EXPECT_EQ(pxColor2SingleCurve(v), nullptr) << v;
  }
  // 11 has a single curve instead of a full set, so exactly one of the two lookups succeeds.
  EXPECT_EQ(pxColor2Preset(11), nullptr);
  EXPECT_EQ(pxColor2SingleCurve(11), curvePoints_color2_11);
  EXPECT_EQ(pxColor2SingleCurve(12), curvePoints_color2_12);

  // Each variant in range takes its own numbered preset: distinct sets, in variant order.
  EXPECT_EQ(pxLomoPreset(1)(), makeCurves_lomo_1());
  EXPECT_EQ(pxLomoPreset(4)(), makeCurves_lomo_4());
  EXPECT_EQ(pxLomo2Preset(1)(), makeCurves_lomo2_1());
  EXPECT_EQ(pxLomo2Preset(20)(), makeCurves_lomo2_20());
  EXPECT_EQ(pxColor2Preset(2)(), makeCurves_color2_2());
  EXPECT_EQ(pxColor2Preset(9)(), makeCurves_color2_9());
  EXPECT_EQ(pxTexture3Presets(8).b(), makeCurves_texture3_8b());
  std::vector<CurveSet> lomo2;
  for (int v = 1; v <= 20; ++v) {
    const CurveSet set = pxLomo2Preset(v)();
    // Each set is compared with those of all lower variants, so two numbers wired to the same
    // preset would be caught.
    for (const CurveSet& other : lomo2) ASSERT_NE(set, other) << v;
    lomo2.push_back(set);
  }
  // 1 and 5 are left out because both yield the texture3_1 pair that the others must differ from.
  for (const int v : {2, 3, 4, 6, 7, 8}) {
    const CurvePresetPair pair = pxTexture3Presets(v);
    EXPECT_NE(pair.a(), makeCurves_texture3_1a()) << v;
    EXPECT_NE(pair.a(), pair.b()) << v;
  }
}

}  // namespace
}  // namespace faldrex
