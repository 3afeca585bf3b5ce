/*
 * Tests how the global operator turns luminance into levels, from its parts up to the whole. The
 * split and the level map are fed hand-made cumulative histograms; the operator itself then runs
 * on synthetic planes, judged by how the levels spread over 0 to 255 and by what happens at and
 * beyond the luminance bounds. The last case goes through XDll to check the order of the progress
 * reports.
 */
#include "global_histogram.h"
#include "level_map.h"

#include "support/capture_stdout.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using ormwell::buildLevelMap;
using ormwell::LevelMap;
using ormwell_test::XDllRun;

// Cumulative counts of a histogram with `count` pixels in each listed bin.
std::array<std::int32_t, 1024> cumulative(const std::vector<std::pair<int, int>>& bins) {
  std::array<std::int32_t, 1024> H{};
  for (auto [bin, count] : bins) H[bin] += count;
  // After this running sum H[k] counts the pixels in bins 0 to k, so the last entry is the total.
  for (int k = 1; k < 1024; ++k) H[k] += H[k - 1];
  return H;
}

// Runs the global operator on `lum` over [lmin, lummax] and returns the levels.
std::vector<float> levels(const std::vector<float>& lum, float lmin, float lummax, float intensity) {
  std::vector<float> lumout(lum.size());
  // The operator takes the upper bound before the lower one, the reverse of this helper's
  // parameters. The plane is passed as a single row.
  ormwell::tmoGlobal(lum.data(), lumout.data(), int(lum.size()), 1, lummax, lmin, 0.0f, intensity,
                     ormwell::Progress());
  return lumout;
}

// Fraction of the levels in each quarter of the 0..255 range.
std::array<double, 4> quarterShares(const std::vector<float>& out) {
  std::array<double, 4> shares{};
  for (float level : out) shares[std::min(3, int(level) / 64)] += 1.0 / double(out.size());
  return shares;
}

TEST(LevelMap, SplitsAtTheMedianTwoBinsBelowOrAtTheMiddleByStrength) {
  // Half of the 20 pixels are reached at bin 100, so strength 0 splits at 98. Strength 1 takes the
  // middle of 0 to 1023, which is 511, and strength 0.5 lies halfway: 304.5, cut to 304. When the
  // first bound exceeds the second, the second is returned.
  const auto H = cumulative({{100, 10}, {900, 10}});
  EXPECT_EQ(ormwell::split(0, 1023, H.data(), 0.0), 98);
  EXPECT_EQ(ormwell::split(0, 1023, H.data(), 1.0), 511);
  EXPECT_EQ(ormwell::split(0, 1023, H.data(), 0.5), 304);
  EXPECT_EQ(ormwell::split(200, 100, H.data(), 0.5), 100);
  EXPECT_EQ(ormwell::split(5, 0, H.data(), 0.5), 0);
}

TEST(LevelMap, FullStrengthMapsTheBinsEvenlyWhateverTheHistogram) {
  // The temporary array dies at the end of the statement, so the returned map must not refer to
  // it.
  const LevelMap skewed = buildLevelMap(cumulative({{3, 5000}, {40, 7}, {1000, 1}}).data(), 1.0, nullptr);
  const LevelMap flat = buildLevelMap(cumulative({{0, 1}}).data(), 1.0, nullptr);
  EXPECT_EQ(skewed, flat);
  EXPECT_EQ(skewed[0], 0);
  for (int b = 1; b < 1024; ++b) {
    EXPECT_GE(skewed[b], skewed[b - 1]) << b;
    // 1024 bins share 256 levels, four to a level: bin 512 should land near 128.
    EXPECT_NEAR(skewed[b], b / 4.0, 1.5) << b;
  }
}

TEST(GlobalOperator, ZeroStrengthEqualisesTheLevelsAndFullStrengthDoesNot) {
  // A strongly skewed scene: most pixels are dark.
  std::vector<float> lum(40000);
  // The logarithm rises with the cube of the position, so about 63% of the pixels (0.63 cubed is
  // 0.25) fall in the lowest quarter of the logarithmic range. That is why the full-strength check
  // below expects more than half in the first quarter.
  for (std::size_t j = 0; j < lum.size(); ++j) lum[j] = float(std::pow(10.0, 4.0 * std::pow(j / 40000.0, 3.0)));
  for (double share : quarterShares(levels(lum, 1.0f, 1e4f, 0.0f))) EXPECT_NEAR(share, 0.25, 0.02);
  EXPECT_GT(quarterShares(levels(lum, 1.0f, 1e4f, 1.0f))[0], 0.5);
}

TEST(GlobalOperator, PutsAUniformImageInOneLevel) {
  const auto out = levels(std::vector<float>(500, 3.0f), 1.0f, 10.0f, 0.3f);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](float v) { return v == out[0]; }));
}

TEST(GlobalOperator, KeepsLuminanceOutsideItsBoundsInTheEndLevels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> lum{0.0f, 1.0f, 2.0f, 5.0f, 10.0f, 1e12f, -4.0f, nan};
  const auto out = levels(lum, 1.0f, 10.0f, 0.5f);
  EXPECT_EQ(out[5], 255.0f);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[6], 0.0f);
  EXPECT_EQ(out[7], 0.0f);
  // Covers just the four values within the bounds, 1, 2, 5 and 10; the end iterator excludes the
  // 1e12 entry.
  EXPECT_TRUE(std::is_sorted(out.begin() + 1, out.begin() + 5));
  for (float v : out) EXPECT_TRUE(v >= 0.0f && v <= 255.0f);
}

TEST(GlobalOperator, AnEmptyLuminanceRangeGivesOneLevelWithoutNaN) {
  // Equal bounds make the range zero, where an unguarded division by it would give 0/0.
  const auto out = levels(std::vector<float>(64, 2.0f), 2.0f, 2.0f, 0.5f);
  for (float v : out) {
    EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(v, out[0]);
  }
}

TEST(GlobalOperator, ReportsItsProgressInOrderThroughXDll) {
  XDllRun run(32, 32);
  for (std::size_t j = 0; j < run.pixels(); ++j) run.lum[j] = 1.0f + float(j);
  run.params.lmin = 1.0f;
  run.params.lummax = 1024.0f;
  ormwell_test::ToneTables::standard().attach(run.params, true, false, false);
  // The record is shared between runs, so earlier reports must go before this call.
  ormwell_test::recordedProgress().clear();
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, ormwell_test::recordProgress);
  capture.finish();
  EXPECT_EQ(ormwell_test::recordedProgress(), (std::vector<int>{0, 30, 50, 70, 90, 100}));
  EXPECT_FALSE(run.outUntouched());
}

}  // namespace
