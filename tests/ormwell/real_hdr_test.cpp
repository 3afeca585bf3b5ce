#include "hdr_scene.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include "support/capture_stdout.h"
#include "support/digest.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using ormwell_test::HdrScene;
using ormwell_test::XDllRun;

constexpr double kMegapixels = 0.25;
constexpr float kDefaultIntensity = 0.58f;
constexpr double kStops = 16.0;

// The scene prepared as a host does: luminance limited to a range of stops below its maximum and
// the offset that keys its geometric mean.
XDllRun preparedRun(const HdrScene& scene) {
  XDllRun run(scene, kDefaultIntensity);
  float minLum = 0.0f;
  run.params.lumoffset = bestGuessOffset(kStops, &minLum, scene.lummax, 1e-9f, scene.width, scene.height, 0, 0, 0,
                                         run.lum.data());
  run.params.lmin = minLum;
  return run;
}

// Share of pixels that the tone mapping clipped: a channel at 255 or all channels at 0, where some
// exposure recorded the scene.
double clippedShare(const HdrScene& scene, const XDllRun& run) {
  std::size_t clipped = 0, j = 0;
  for (int y = 0; y < run.params.height; ++y)
    for (int x = 0; x < run.params.width; ++x, ++j) {
      const int b = run.outAt(x, y, 0), g = run.outAt(x, y, 1), r = run.outAt(x, y, 2);
      if (!scene.blown[j] && (b == 255 || g == 255 || r == 255 || (b == 0 && g == 0 && r == 0))) ++clipped;
    }
  return double(clipped) / double(run.pixels());
}

// Runs XDll with the tables of one operator: global, block or envelope.
enum class Operator { Global, Block, Envelope };

XDllRun withTables(const HdrScene& scene, Operator op) {
  XDllRun run = preparedRun(scene);
  ormwell_test::ToneTables::standard().attach(run.params, op != Operator::Block, op != Operator::Global,
                                              op != Operator::Global);
  if (op == Operator::Envelope) {
    run.params.lumoffset = 0.0f;  // envelope strengths: coarse levels weigh 0.8
    run.params.gamma = 0.0f;
  }
  return run;
}

XDllRun toneMapped(const HdrScene& scene, Operator op) {
  XDllRun run = withTables(scene, op);
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, nullptr);
  capture.finish();
  return run;
}

// The brightest output channel of every pixel.
cv::Mat brightness(const XDllRun& run) {
  cv::Mat out(run.params.height, run.params.width, CV_32F);
  for (int y = 0; y < out.rows; ++y)
    for (int x = 0; x < out.cols; ++x)
      out.at<float>(y, x) = float(std::max({run.outAt(x, y, 0), run.outAt(x, y, 1), run.outAt(x, y, 2)}));
  return out;
}

// The luminance below which (or above which, for the top) a tenth of the scene lies.
float tenth(const HdrScene& scene, bool top) {
  std::vector<float> sorted = scene.lum;
  std::sort(sorted.begin(), sorted.end());
  return sorted[top ? sorted.size() * 9 / 10 : sorted.size() / 10];
}

// Mean difference between each pixel's brightness and that of its 5 x 5 neighbourhood, over the
// darkest (or brightest) tenth of the scene.
double localContrast(const HdrScene& scene, const XDllRun& run, bool top) {
  const cv::Mat b = brightness(run);
  cv::Mat mean;
  cv::blur(b, mean, cv::Size(5, 5));
  const float bound = tenth(scene, top);
  double sum = 0.0;
  std::size_t count = 0, j = 0;
  for (int y = 0; y < b.rows; ++y)
    for (int x = 0; x < b.cols; ++x, ++j)
      if (top ? scene.lum[j] >= bound : scene.lum[j] <= bound) {
        sum += std::abs(b.at<float>(y, x) - mean.at<float>(y, x));
        ++count;
      }
  return sum / double(count);
}

// The spread between the 1st and the 99th percentile of the output brightness.
int usedRange(const XDllRun& run) {
  const cv::Mat b = brightness(run);
  std::vector<float> values(b.begin<float>(), b.end<float>());
  std::sort(values.begin(), values.end());
  return int(values[values.size() * 99 / 100] - values[values.size() / 100]);
}

using Levels = std::array<int, 3>;  // B, G, R

// The output levels at a quarter, the half and three quarters of the picture's diagonal.
std::array<Levels, 3> diagonalLevels(const XDllRun& run) {
  std::array<Levels, 3> levels;
  for (int k = 1; k <= 3; ++k) {
    const int x = run.params.width * k / 4, y = run.params.height * k / 4;
    levels[std::size_t(k - 1)] = Levels{run.outAt(x, y, 0), run.outAt(x, y, 1), run.outAt(x, y, 2)};
  }
  return levels;
}

class RealHdr : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { TARNWICK_NEEDS_PHOTOGRAPHS(); }
};

// The global operator's levels are exact, so a few of them pin its tables and its transform on a
// real scene, beside the checks that hold for any good tone mapping.
TEST_P(RealHdr, GlobalOperatorMapsAMergedSceneWithoutNaNAndLittleClipping) {
  const std::map<std::string, std::array<Levels, 3>> pinned{
      {"Flowers", {Levels{71, 74, 45}, Levels{207, 107, 57}, Levels{29, 85, 23}}},
      {"OldHouse", {Levels{0, 2, 15}, Levels{12, 66, 171}, Levels{3, 24, 47}}},
      {"Rovinia", {Levels{38, 42, 47}, Levels{112, 107, 97}, Levels{221, 118, 58}}},
  };
  const HdrScene scene = ormwell_test::mergeBracketSet(GetParam(), kMegapixels);
  XDllRun run = preparedRun(scene);
  ormwell_test::ToneTables::standard().attach(run.params, true, false, false);
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, nullptr);
  capture.finish();
  for (float level : run.lumout) ASSERT_FALSE(std::isnan(level));
  EXPECT_FALSE(run.outUntouched());
  EXPECT_LT(clippedShare(scene, run), 0.01);
  EXPECT_EQ(diagonalLevels(run), pinned.at(GetParam()));
}

TEST_P(RealHdr, LocalOperatorsUseTheRangeAndKeepMoreDetailAtBothEndsThanTheGlobalOne) {
  const HdrScene scene = ormwell_test::mergeBracketSet(GetParam(), kMegapixels);
  const XDllRun global = toneMapped(scene, Operator::Global);
  for (Operator op : {Operator::Block, Operator::Envelope}) {
    SCOPED_TRACE(op == Operator::Block ? "block" : "envelope");
    const XDllRun local = toneMapped(scene, op);
    ASSERT_FALSE(local.outUntouched());
    if (op == Operator::Block)
      for (float level : local.lumout) ASSERT_FALSE(std::isnan(level));
    EXPECT_GT(usedRange(local), 200);
    for (bool top : {false, true})
      EXPECT_GT(localContrast(scene, local, top), localContrast(scene, global, top)) << (top ? "brightest" : "darkest");
  }
}

// Digest of the output bytes and the levels of a run.
std::uint64_t digest(const XDllRun& run) {
  return tarnwick::testing::fnv1a(run.lumout.data(), run.lumout.size() * sizeof(float),
                                  tarnwick::testing::fnv1a(run.out.data(), run.out.size()));
}

// Results recorded from the operators run one pixel and one block after another: faster forms
// must give the same bytes, also when two calls run at once.
TEST_P(RealHdr, LocalOperatorsGiveTheRecordedBytesAlsoWhenCalledConcurrently) {
  struct Recorded {
    std::string set;
    double megapixels;
    std::uint64_t block, envelope;
  };
  const Recorded recorded[] = {
      {"Flowers", 0.31, 0x603dee877eb56884ull, 0x55467ec793d3a430ull},
      {"OldHouse", 0.29, 0xe279910eb21833a3ull, 0xa49f76914724b429ull},
      {"Rovinia", 0.33, 0xb026038508e03650ull, 0x741d4bd001ae4f64ull},
  };
  for (const Recorded& r : recorded) {
    if (r.set != GetParam()) continue;
    const HdrScene scene = ormwell_test::mergeBracketSet(r.set, r.megapixels);
    EXPECT_EQ(digest(toneMapped(scene, Operator::Block)), r.block);
    EXPECT_EQ(digest(toneMapped(scene, Operator::Envelope)), r.envelope);

    std::vector<XDllRun> runs;
    for (Operator op : {Operator::Block, Operator::Envelope, Operator::Block, Operator::Envelope})
      runs.push_back(withTables(scene, op));
    {
      tarnwick::testing::CapturedStdout capture;
      std::vector<std::thread> threads;
      for (XDllRun& run : runs) threads.emplace_back([&run] { XDll(&run.params, nullptr); });
      for (std::thread& thread : threads) thread.join();
      capture.finish();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(digest(runs[i]), i % 2 == 0 ? r.block : r.envelope) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BracketSets, RealHdr,
                         testing::ValuesIn(tarnwick::testing::sweep(tarnwick::testing::kBracketSets)));

}  // namespace
