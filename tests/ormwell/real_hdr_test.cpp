#include "hdr_scene.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include "support/capture_stdout.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <cmath>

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

class RealHdr : public testing::TestWithParam<std::string> {};

TEST_P(RealHdr, GlobalOperatorMapsAMergedSceneWithoutNaNAndLittleClipping) {
  const HdrScene scene = ormwell_test::mergeBracketSet(GetParam(), kMegapixels);
  XDllRun run = preparedRun(scene);
  ormwell_test::ToneTables::standard().attach(run.params, true, false, false);
  tarnwick::testing::CapturedStdout capture;
  XDll(&run.params, nullptr);
  capture.finish();
  for (float level : run.lumout) ASSERT_FALSE(std::isnan(level));
  EXPECT_FALSE(run.outUntouched());
  EXPECT_LT(clippedShare(scene, run), 0.01);
}

INSTANTIATE_TEST_SUITE_P(BracketSets, RealHdr, testing::ValuesIn(tarnwick::testing::kBracketSets));

}  // namespace
