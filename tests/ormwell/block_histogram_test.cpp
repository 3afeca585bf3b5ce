/*
 * Checks the block histogram operator from its parts up to whole runs: bin indices, the block
 * grid, peakedness, strength, likeness and the light step. Whole runs start from blockRun's
 * gradient, which a test may alter before runOperator calls the operator directly or XDll calls it
 * with the transform behind it. Tests that expect no output fill lumout with a marker value first,
 * and those that check progress clear the shared record before the call. The light step is
 * compared bit for bit with lightInOrder, a plain single pass.
 */
#include "block_histogram.h"

#include "counting_hobrin.h"
#include "level_map.h"
#include "numerics.h"
#include "support/capture_stdout.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

using ormwell::BlockGrid;
using ormwell_test::XDllRun;

// Bins are truncated values; whatever lies below the table, or is not a number, takes its first
// entry and whatever lies beyond it its last.
TEST(BlockHistogram, BinIndicesTruncateAndStayInsideTheTable) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int index;
  } cases[] = {{std::nan(""), 0},   {-kInfinity, 0},   {-1.5, 0},     {-0.0, 0},         {0.0, 0},
               {0.999, 0},          {1.0, 1},          {511.5, 511},  {1022.999, 1022},  {1023.0, 1023},
               {1023.5, 1023},      {1e300, 1023},     {kInfinity, 1023}};
  for (const auto& c : cases) EXPECT_EQ(ormwell::clampedIndex(c.value, 1023), c.index) << c.value;
}

// A w x h run in block mode over a smooth gradient of luminance between 0.01 and 100.
XDllRun blockRun(int w, int h) {
  XDllRun run(w, h);
  // The exponent runs from 0 at the first pixel to 1 at the last, so luminance climbs from 0.01 to
  // 0.01 * 1e4 = 100, the bounds set below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      run.lum[std::size_t(y) * w + x] = 0.01f * float(std::pow(1e4, (x + y) / double(w + h - 2)));
  run.params.lmin = 0.01f;
  run.params.lummax = 100.0f;
  run.params.intensity = 0.5f;
  // T2 and T5 without T1 is the combination for which XDll runs this operator.
  ormwell_test::ToneTables::standard().attach(run.params, false, true, true);
  return run;
}

// Calls the operator without XDll, so that its return code can be checked and no transform
// follows.
int runOperator(XDllRun& run, ormwell::BlockBlend blend = ormwell::BlockBlend::ByDistance) {
  const auto& p = run.params;
  float* levels = p.lumout;
  return ormwell::tmoBlockHistogram(p.lum, &levels, p.width, p.height, p.lummax, p.lmin, p.lumoffset, p.intensity,
                                    p.light, ormwell::Progress(ormwell_test::recordProgress), blend);
}

TEST(BlockGrid, CutsTheImageIntoBlocksWhoseLastRowAndColumnTakeTheRemainder) {
  // The last block takes what the others leave: 1000 pixels in 37 columns of 27 leave 1000 - 36 *
  // 27 = 28. In these rows P is the mean number of pixels in a block, rounded down, 700000 / 1369
  // = 511, and Q is a tenth of P, 51.
  const struct {
    int w, h, n, bw, bh, lastW, lastH, P, Q;
  } cases[] = {
      {512, 512, 32, 16, 16, 16, 16, 256, 25},
      {64, 64, 18, 3, 3, 13, 13, 12, 1},
      {1000, 700, 37, 27, 18, 28, 52, 511, 51},
  };
  for (const auto& c : cases) {
    const BlockGrid g = BlockGrid::forImage(c.w, c.h);
    EXPECT_EQ((std::array{g.n, g.bw, g.bh, g.lastW, g.lastH, g.P, g.Q}),
              (std::array{c.n, c.bw, c.bh, c.lastW, c.lastH, c.P, c.Q}))
        << c.w << " x " << c.h;
  }
}

TEST(BlockOperator, RejectsParametersOutsideItsRangeWithoutWritingOrReporting) {
  // Each row breaks one limit and keeps the other values valid, so a failure points at that limit.
  // A side of 63 is one short of the smallest accepted. NaN needs its own row because it compares
  // false with both ends of a range.
  const struct {
    int w, h;
    float light, intensity, lummax, lmin;
  } cases[] = {
      {63, 1000, 0.0f, 0.5f, 100.0f, 0.01f}, {1000, 63, 0.0f, 0.5f, 100.0f, 0.01f},
      {64, 64, -0.5f, 0.5f, 100.0f, 0.01f},  {64, 64, 1.5f, 0.5f, 100.0f, 0.01f},
      {64, 64, 0.0f, 1.01f, 100.0f, 0.01f},  {64, 64, 0.0f, -0.5f, 100.0f, 0.01f},
      {64, 64, 0.0f, 0.5f, 0.0f, 0.01f},     {64, 64, 0.0f, 0.5f, 100.0f, -1.0f},
      {64, 64, 0.0f, std::numeric_limits<float>::quiet_NaN(), 100.0f, 0.01f},
  };
  for (const auto& c : cases) {
    XDllRun run = blockRun(c.w, c.h);
    run.params.light = c.light;
    run.params.intensity = c.intensity;
    run.params.lummax = c.lummax;
    run.params.lmin = c.lmin;
    // 77 marks the plane: if it is still there everywhere, the operator wrote nothing.
    std::fill(run.lumout.begin(), run.lumout.end(), 77.0f);
    ormwell_test::recordedProgress().clear();
    EXPECT_EQ(runOperator(run), ormwell::kRejectedParameters) << c.w << " x " << c.h << " light " << c.light;
    EXPECT_TRUE(std::all_of(run.lumout.begin(), run.lumout.end(), [](float v) { return v == 77.0f; }));
    EXPECT_TRUE(ormwell_test::recordedProgress().empty());
  }
}

TEST(BlockOperator, ThroughXDllARejectedImageStillGetsTheCallersLevelsAsBytes) {
  XDllRun run = blockRun(63, 1000);
  std::fill(run.lumout.begin(), run.lumout.end(), 77.0f);
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, nullptr);
  const std::string trace = capture.finish();
  EXPECT_NE(trace.find("\n class interere   size 63000\n mem process start\n mem process  mid\n mem process"),
            std::string::npos);
  // The transform still runs after the rejection, so the 77 left in lumout comes out as the byte
  // 77.
  EXPECT_EQ(run.outAt(10, 500, 1), 77);
}

TEST(BlockOperator, ReportsItsStepsInOrderAfterTheSequencesZero) {
  XDllRun run = blockRun(512, 512);
  ormwell_test::recordedProgress().clear();
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, ormwell_test::recordProgress);
  capture.finish();
  EXPECT_EQ(ormwell_test::recordedProgress(), (std::vector<int>{0, 5, 25, 30, 50, 60, 70, 90, 100}));
  EXPECT_FALSE(run.outUntouched());
}

TEST(BlockOperator, AUniformBlockIsTheMostPeakedAndRaisesItsNeighboursStrength) {
  const BlockGrid g = BlockGrid::forImage(512, 512);
  std::vector<std::int32_t> fineCounts(std::size_t(g.blocks()) * std::size_t(g.Q));
  // Every block spreads its pixels evenly over the 25 fine bins, except block (5, 7): one bin.
  for (int r = 0; r < g.n; ++r)
    for (int c = 0; c < g.n; ++c) {
      std::int32_t* counts = fineCounts.data() + (std::size_t(r) * g.n + c) * std::size_t(g.Q);
      int k = 0;
      // The pixel's index is not needed, only one call per pixel. A block has 256 pixels, so
      // spreading them over 25 bins gives the first six bins 11 and the others 10, while block (5,
      // 7) puts all 256 in bin 3.
      g.forEachPixel(r, c, [&](std::size_t) { ++counts[r == 5 && c == 7 ? 3 : k++ % g.Q]; });
    }
  const auto v = ormwell::blockPeakedness(g, fineCounts.data());
  EXPECT_NEAR(v[5 * g.n + 7], 19.9478, 1e-9);
  const double x = 0.4;
  const auto strength = ormwell::spreadStrength(g, v, x);
  // The exponent equals the peakedness less 20, 19.9478 - 20 = -0.0522, which lifts 0.4 to about
  // 0.4 + 0.6 * 0.949 = 0.969.
  const double raised = x + (1 - x) * std::exp(-0.0522);
  for (int r = 0; r < g.n; ++r)
    for (int c = 0; c < g.n; ++c) {
      // The peaked block and its eight neighbours are raised alike; blocks further away keep x.
      const bool near = std::abs(r - 5) <= 1 && std::abs(c - 7) <= 1;
      EXPECT_NEAR(strength[std::size_t(r) * g.n + c], near ? raised : x, 1e-9) << r << ", " << c;
    }
}

TEST(BlockOperator, KeepsLuminanceOutsideItsBoundsWithinTheLevels) {
  XDllRun run = blockRun(96, 80);
  run.lum[0] = 1e20f;
  run.lum[1] = -5.0f;
  run.lum[2] = std::numeric_limits<float>::quiet_NaN();
  run.lum[3] = 0.0f;
  ASSERT_EQ(runOperator(run), 0);
  // NaN fails this check too, since both comparisons are false for it.
  for (float level : run.lumout) ASSERT_TRUE(level >= 0.0f && level <= 255.0f) << level;
}

TEST(BlockOperator, WithoutWorkingMemoryReturns2002AndWritesNoLevels) {
  // The blend by likeness takes one block more, for the blocks' likeness.
  for (const auto& [blend, blocks] : {std::pair{ormwell::BlockBlend::ByDistance, 5},
                                      std::pair{ormwell::BlockBlend::ByDistanceAndLikeness, 6}})
    for (int granted = 0; granted < blocks; ++granted) {
      // Each round refuses a later request: by distance, grants of 0 to 4 make the first to the
      // fifth fail.
      XDllRun run = blockRun(128, 128);
      std::fill(run.lumout.begin(), run.lumout.end(), 77.0f);
      {
        ormwell_test::HobrinRefusal refuse(granted);
        EXPECT_EQ(runOperator(run, blend), ormwell::kNoWorkingMemory) << granted;
      }
      EXPECT_TRUE(std::all_of(run.lumout.begin(), run.lumout.end(), [](float v) { return v == 77.0f; }));
    }
  // Blocks granted before the refused one must be given back on the early return as well.
  ormwell_test::expectAllBlocksReturned();
}

// A block's likeness of a bin: the share of its pixels near that bin, weighted by a triangle of
// half-width band + 1; 255 where all of them share the bin, never below 1.
TEST(BlockOperator, LikenessIsTheShareOfABlocksPixelsNearABin) {
  std::array<std::int32_t, ormwell::kLevelBins> counts{};
  counts[500] = 60;  // three fifths at bin 500
  counts[510] = 40;  // and the rest ten bins up
  // fillLikeness takes running totals: 0 below bin 500, 60 from there to 509, and 100 from 510 on.
  std::partial_sum(counts.begin(), counts.end(), counts.begin());
  std::array<std::uint8_t, ormwell::kLevelBins> likeness{};
  ormwell::fillLikeness(counts.data(), 100, 4, likeness.data());
  EXPECT_EQ(likeness[500], std::lround(255 * 0.6));
  // Band 4 gives a half-width of 5, so two bins from 500 the weight is 3/5: 255 * 0.6 * 3 / 5 =
  // 91.8, rounded to 92.
  EXPECT_EQ(likeness[502], std::lround(255 * 0.6 * 3 / 5));
  EXPECT_EQ(likeness[505], 1);  // nothing within the band
  EXPECT_EQ(likeness[510], std::lround(255 * 0.4));
  EXPECT_EQ(likeness[0], 1);
  EXPECT_EQ(likeness[1023], 1);
  // The widest band reaches across the table: bin 0 gets weight 524/1024 from bin 500 and 514/1024
  // from bin 510.
  ormwell::fillLikeness(counts.data(), 100, 1023, likeness.data());
  EXPECT_GT(likeness[0], 1);
  EXPECT_GT(likeness[1023], 1);
}

// A bright, gently textured sky over dark ground. Blended by distance alone, the sky just above the
// edge takes the maps of the ground's blocks, which put all of its luminance at white: a light band.
// Blended by likeness too, it keeps the level of the sky further up, and the edge stays as strong.
TEST(BlockOperator, BlendedByLikenessTheSkyBesideDarkGroundKeepsItsLevel) {
  constexpr int kWidth = 256, kHeight = 256, kEdge = 128;
  XDllRun run = blockRun(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float texture = 1.0f + 0.1f * std::sin(float(x) / 5.0f) * std::sin(float(y) / 7.0f);
      run.lum[std::size_t(y) * kWidth + x] = (y < kEdge ? 50.0f : 0.05f) * texture;
    }
  const auto rowMean = [&](int y) {
    return std::accumulate(run.lumout.begin() + std::ptrdiff_t(y) * kWidth,
                           run.lumout.begin() + std::ptrdiff_t(y + 1) * kWidth, 0.0) / kWidth;
  };
  // Runs the operator, then returns how much brighter the six sky rows at the edge (122 to 127)
  // are than six rows further up (83 to 88). rowMean reads lumout, which each run overwrites, so
  // the means must be taken before the next run.
  const auto skyBand = [&](ormwell::BlockBlend blend) {
    EXPECT_EQ(runOperator(run, blend), 0);
    double near = 0.0, far = 0.0;
    for (int d = 1; d <= 6; ++d) near += rowMean(kEdge - d) / 6.0;
    for (int d = 40; d < 46; ++d) far += rowMean(kEdge - d) / 6.0;
    // Guards against a blend that removes the band by flattening the edge: sky and ground must
    // stay over 100 levels apart.
    EXPECT_GT(near - (rowMean(kEdge) + rowMean(kEdge + 1)) / 2.0, 100.0);
    return near - far;
  };
  EXPECT_GT(skyBand(ormwell::BlockBlend::ByDistance), 10.0);
  EXPECT_LT(std::abs(skyBand(ormwell::BlockBlend::ByDistanceAndLikeness)), 2.0);
}

TEST(LightStep, BrightensADarkImageAndSurvivesAMeanOfExactlyAHalf) {
  std::vector<float> dark(10000);
  for (std::size_t j = 0; j < dark.size(); ++j) dark[j] = 20.0f + float(j % 60);
  const double before = std::accumulate(dark.begin(), dark.end(), 0.0) / double(dark.size());
  ormwell::applyLight(dark.data(), dark.size(), 0.8f);
  EXPECT_GT(std::accumulate(dark.begin(), dark.end(), 0.0) / double(dark.size()), before + 20.0);

  // Half the pixels at bin 0, half at bin 1023: m is exactly 0.5.
  std::vector<float> split(10000, 0.0f);
  // At m = 0.5 the general slope in lightInOrder would be 0 / 0, and the NaN would spread to all
  // levels, hence the check for finite values.
  std::fill(split.begin() + 5000, split.end(), 255.0f);
  ormwell::applyLight(split.data(), split.size(), 0.5f);
  for (float v : split) ASSERT_TRUE(std::isfinite(v));
}

// The light step as one pass over the levels in order: the form the one on all cores must match.
void lightInOrder(std::vector<float>& levels, float light) {
  std::array<std::int64_t, 1024> H{};
  // Adding 0.5 before truncation picks the nearest bin. NaN is counted in bin 0 but stays NaN in
  // the levels.
  for (float v : levels) ++H[std::size_t(ormwell::clampedIndex(v / 255.0 * 1023 + 0.5, 1023))];
  const auto t = std::int64_t(levels.size() / 100);
  int lo = 0, hi = 1023;
  // Skips up to a hundredth of the levels at each end: with 10000 levels t is 100, so a first bin
  // holding 100 is passed and one holding 101 stops the walk. The bounds on lo and hi keep the
  // index inside the table.
  for (std::int64_t sum = 0; lo < 1023 && (sum += H[std::size_t(lo)]) <= t;) ++lo;
  for (std::int64_t sum = 0; hi > 0 && (sum += H[std::size_t(hi)]) <= t;) --hi;
  double weighted = 0.0, population = 0.0;
  for (int b = lo; b <= hi; ++b) {
    weighted += b / 1023.0 * double(H[std::size_t(b)]);
    population += double(H[std::size_t(b)]);
  }
  // Only an empty plane has no population here: lo then climbs to 1023 and hi falls to 0.
  const double m = population > 0.0 ? weighted / population : 0.5;
  const double r = (hi - lo) / 1023.0;
  // Light 1 gives A just under half of pi, as the constant is slightly short of pi, so tan(A)
  // stays finite. Light must be above 0, since A = 0 makes either slope 0 / 0.
  const double A = (0.5 * 3.1415926) * std::log(20.0 * light + 1.0) / std::log(21.0);
  // The first case is the limit of the second as m approaches 0.5.
  const double slope = m == 0.5 ? 1.0 - A / std::tan(A)
                                : (std::tan((2.0 * m - 1.0) * A) / (2.0 * std::tan(A)) + 0.5 - m) / (0.5 - m);
  const double target = m + slope * (0.6 - m);
  const auto sigmoid = [](double z) { return 1.0 / (1.0 + std::exp(-z)); };
  // Scaled so that a range r of 0 gives gain 0 and the full range, r = 1, gives gain 1.
  const double gain = (sigmoid(5.0 * (r - 0.1)) - sigmoid(-0.5)) / (sigmoid(4.5) - sigmoid(-0.5));
  for (float& v : levels) v = float((v * gain / 255.0 - m + target) * 255.0);
}

// Planes of several pieces, levels outside 0..255 and NaN among them.
TEST(LightStep, CountedInPiecesGivesTheLevelsOfOnePass) {
  std::mt19937 random(45);
  std::uniform_real_distribution<float> level(-10.0f, 265.0f);
  for (const std::size_t count : {std::size_t(777), std::size_t(1) << 20, (std::size_t(5) << 20) / 2 + 13}) {
    std::vector<float> levels(count);
    for (float& v : levels) v = level(random);
    levels[count / 3] = std::numeric_limits<float>::quiet_NaN();
    for (float light : {0.2f, 0.9f}) {
      std::vector<float> expected = levels, actual = levels;
      lightInOrder(expected, light);
      ormwell::applyLight(actual.data(), actual.size(), light);
      // Compares bits, so the NaN can match itself and a change in the order of the floating-point
      // operations in either form can fail.
      ASSERT_EQ(0, std::memcmp(expected.data(), actual.data(), count * sizeof(float))) << count << " light " << light;
    }
  }
}

}  // namespace
