// Every built-in script on a real photograph, with a host that has every image the scripts name.
#include "effect_loader.h"
#include "fx/preset_table.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace faldrex::testing {
namespace {

double meanDifference(const IplImage* a, const IplImage* b) {
  return cv::norm(asMat(a), asMat(b), cv::NORM_L1) / (double(a->width) * a->height * 3);
}

TEST(EffectPresets, EveryPresetChangesARealPhotograph) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const IplPtr photo = fromMat(tarnwick::testing::loadBracketSet("OldHouse", 0.12)[1]);
  RecordingLoader loader;
  // Sizes like those of the program's own effect images.
  loader.stepWidth = 640, loader.stepHeight = 480;
  // Under a sanitizer the first presets: every script's loops over strips of rows run on threads in
  // EffectDigests, on a picture cut into many strips.
  for (int preset = 0; preset < tarnwick::testing::sweepLength(kEffectPresetCount, 2); ++preset) {
    loader.calls.clear();
    // Once over a copy of the photograph, once over a black picture: both must come out the same,
    // so every pixel is drawn from the photograph.
    IplPtr overCopy(cvCloneImage(photo.get()));
    IplPtr overBlack = makeImage(photo->width, photo->height);
    fx(photo.get(), overCopy.get(), preset, nullptr, nullptr, loader.callback(), nullptr, loader.user());
    fx(photo.get(), overBlack.get(), preset, nullptr, nullptr, loader.callback(), nullptr, loader.user());
    const double change = meanDifference(overCopy.get(), photo.get());
    EXPECT_GT(change, 1.0) << "preset " << preset << ": " << EffectPresetTable[preset];
    EXPECT_EQ(meanDifference(overCopy.get(), overBlack.get()), 0.0) << "preset " << preset;
  }
}

}  // namespace
}  // namespace faldrex::testing
