/*
 * Pins down the tables made from control points, levels settings and histograms. Two spline
 * builders are checked side by side: buildCurveTable yields values up to 32767, while ptDrawCurve
 * writes values up to 1023 into a caller's array. The levels tests cover a 512-entry table, and
 * the auto levels tests look for black and white points in a pooled histogram. Much of the
 * checking concerns edge input such as empty lists, repeated positions, NaN and fractions of 1 or
 * more.
 */
#include "faldrex/faldrex.h"
#include "pt/curve_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace faldrex {
namespace {

// Entries start at -1, a value no curve should contain, so one that was left unwritten stands out.
// Both lists need the same length, as only the size of x is passed on.
std::array<int, 1024> drawn(std::vector<double> x, std::vector<double> y) {
  std::array<int, 1024> out;
  out.fill(-1);
  ptDrawCurve(int(x.size()), x.data(), y.data(), out.data());
  return out;
}

TEST(SplineTables, StraightLineInBothBuilders) {
  const LutTable table = buildCurveTable({{0, 0}, {1, 1}});
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(table[i], std::lround(32767.0 * i / 1023)) << i;

  // The double product i * (1/1023) * 1023 falls just below i at these entries.
  const std::set<int> lowered{9, 13, 18, 26, 36, 52, 72, 104, 144, 208, 288, 416, 576, 832};
  const auto out = drawn({0, 1}, {0, 1});
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(out[i], lowered.count(i) ? i - 1 : i) << i;
}

TEST(SplineTables, FlatBeforeTheFirstAndAfterTheLastPoint) {
  const LutTable table = buildCurveTable({{0.2f, 0.3f}, {0.8f, 0.9f}});
  const auto out = drawn({0.2, 0.8}, {0.3, 0.9});
  // The first point lies at 0.2 * 1023 = 204.6, so entry 204 is the last one before it. Its
  // height, 306.9, is cut to 306.
  for (int i = 0; i <= 204; ++i) {
    EXPECT_EQ(table[i], curveIndex(0.3f, 32768));
    EXPECT_EQ(out[i], 306);
  }
  for (int i = 819; i < 1024; ++i) {
    EXPECT_EQ(table[i], curveIndex(0.9f, 32768));
    EXPECT_EQ(out[i], 920);
  }
  EXPECT_GT(table[205], table[204]);
}

TEST(SplineTables, OutOfOrderListIsTakenInListOrder) {
  const LutTable table =
      buildCurveTable({{0, 0}, {0.2509f, 0.2901f}, {0.196f, 0.2588f}, {0.4823f, 0.5686f}, {0.9372f, 1}});
  // The second point sits at 0.2509 * 1023 = 256.7, between these two entries, and the third point
  // lies further left. The two values hold the result of taking the points unsorted.
  EXPECT_EQ(table[256], 9495);
  EXPECT_EQ(table[257], 9732);
  EXPECT_LT(table[958], 32767);
  for (int i = 959; i < 1024; ++i) ASSERT_EQ(table[i], 32767) << i;
}

TEST(SplineTables, OvershootIsClipped) {
  const LutTable table = buildCurveTable({{0, 0}, {0.5f, 1}, {1, 1}});
  const auto out = drawn({0, 0.5, 1}, {0, 1, 1});
  EXPECT_EQ(*std::max_element(table.begin(), table.end()), 32767);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 1023);
  EXPECT_EQ(table[700], 32767);  // between 0.5 and 1 the natural spline rises above 1
  EXPECT_EQ(out[700], 1023);
}

TEST(SplineTables, DegenerateInputGivesUsableCurves) {
  // No points: the identity; one point: a constant.
  std::array<int, 1024> out;
  ptDrawCurve(0, nullptr, nullptr, out.data());
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(out[i], i);
  const double one[] = {0.3}, level[] = {0.6};
  ptDrawCurve(1, one, level, out.data());
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int v) { return v == 613; }));
  ptDrawCurve(5, nullptr, level, out.data());  // missing arrays count as no points
  EXPECT_EQ(out[1000], 1000);
  ptDrawCurve(2, one, level, nullptr);  // nothing to write into: nothing happens

  // Two points at the same x: the curve steps there instead of dividing by zero.
  const auto step = drawn({0, 0.5, 0.5, 1}, {0, 0.2, 0.8, 1});
  EXPECT_EQ(step[0], 0);
  // Entry 511 lies just below 0.5 and takes 0.2 * 1023 = 204.6; entry 512 lies just above and
  // takes 0.8 * 1023 = 818.4. Both are truncated.
  EXPECT_EQ(step[511], 204);
  EXPECT_EQ(step[512], 818);
  EXPECT_EQ(step[1023], 1023);

  // NaN coordinates count as 0: (0, 0), (0, 0.5), (1, 0).
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto cleaned = drawn({0, nan, 1}, {0, 0.5, nan});
  EXPECT_EQ(cleaned[0], 0);
  EXPECT_EQ(cleaned[1], 511);
  EXPECT_EQ(cleaned[1023], 0);
  EXPECT_TRUE(std::all_of(cleaned.begin(), cleaned.end(), [](int v) { return v >= 0 && v <= 1023; }));

  const LutTable empty = buildCurveTable({});
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[1023], 32767);
}

// The table has two entries per level and ends at 512. Black 20 is therefore entry 40, and entry
// 275 is level 137.5, halfway to white: 0.5 to the power 1 / 1.3 is 0.587, times 512 gives 300.
TEST(LevelsTable, BlackTwentyGammaOnePointThreeWhite255) {
  const LutTable table = buildLevelsTable({20, 1.3f, 255});
  ASSERT_EQ(table.size(), 512u);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(table[i], 0) << i;
  EXPECT_EQ(table[41], 4);
  EXPECT_EQ(table[275], 300);
  EXPECT_EQ(table[509], 511);
  EXPECT_EQ(table[510], 512);
  EXPECT_EQ(table[511], 512);
}

TEST(LevelsTable, WhiteNotAboveBlackGivesAStepAtTheBlackPoint) {
  const LutTable table = buildLevelsTable({100, 1.0f, 100});
  // Level 100 is entry 200, so the step falls between entries 199 and 200.
  EXPECT_EQ(table[199], 0);
  EXPECT_EQ(table[200], 512);
  const LutTable noGamma = buildLevelsTable({0, 0.0f, 255});
  EXPECT_EQ(noGamma[255], 256);  // gamma 0 counts as 1
}

// The -1 defaults lie outside the valid range of 0 to 1 and expose a result that was never
// written.
struct Points {
  float black = -1, white = -1;
};

Points autoLevels(const LevelsHistogram& h, float low, float high) {
  Points p;
  findAutoLevels(h, low, high, &p.black, &p.white);
  return p;
}

TEST(AutoLevels, FlatUniformAndEmptyHistograms) {
  LevelsHistogram flat;
  for (auto& channel : flat.bins) channel[77] = 1000;
  // The count is per channel, not the pooled total of 3000.
  flat.count = 1000;
  for (float f : {0.0f, 0.01f, 0.5f, 0.99f}) {
    const Points p = autoLevels(flat, f, f);
    EXPECT_EQ(p.black, float(77 / 255.0)) << f;
    EXPECT_EQ(p.white, float(77 / 255.0)) << f;
  }
  // From a fraction of 1 upwards no bin is left to stop at, and both points come out as 0.
  const Points saturated = autoLevels(flat, 1.0f, 1.5f);
  EXPECT_EQ(saturated.black, 0.0f);
  EXPECT_EQ(saturated.white, 0.0f);

  LevelsHistogram uniform;
  for (auto& channel : uniform.bins) channel.fill(4);
  uniform.count = 1024;
  // 1 % of the 3072 pooled samples is 30: bins 0..2 hold 36 of them.
  Points p = autoLevels(uniform, 0.01f, 0.01f);
  EXPECT_EQ(p.black, float(2 / 255.0));
  EXPECT_EQ(p.white, float(253 / 255.0));
  p = autoLevels(uniform, 0.0f, 0.0f);
  EXPECT_EQ(p.black, 0.0f);
  EXPECT_EQ(p.white, 1.0f);

  const Points empty = autoLevels(LevelsHistogram{}, 0.01f, 0.01f);
  EXPECT_EQ(empty.black, 0.0f);
  EXPECT_EQ(empty.white, 0.0f);
  // NaN fractions act like 0, so the points match those of the untrimmed histogram.
  const Points nan = autoLevels(uniform, std::nanf(""), std::nanf(""));
  EXPECT_EQ(nan.black, 0.0f);
  EXPECT_EQ(nan.white, 1.0f);
}

}  // namespace
}  // namespace faldrex
