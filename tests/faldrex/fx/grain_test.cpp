/*
 * Tests the film grain kernels applyNoise and applyNoiseD and the saturation step on single bytes.
 * Both kernels are wrapped as GrainLook entries with one common signature, so the same loops can
 * run each numbered variant. Since exact grain values are hard to predict, the tests compare
 * statistics, or one run with another: flat grain against noisy, textures against none, in place
 * against separate output, tiles against the whole.
 */
#include "fixtures.h"
#include "fx/byte_filters.h"
#include "fx/kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

TEST(Grain, SaturationStepsAroundTheLuma) {
  struct Case {
    int c, keep, toLuma, want;
  };
  // A toned (255, 0, 0) has luma 76: 70 % saturation, and 1600/1024 with its clamps (355 and -43).
  const Case cases[] = {{255, 717, 307, 201}, {0, 717, 307, 23}, {255, 1600, -576, 255}, {0, 1600, -576, 0}};
  EXPECT_EQ(lumaByte(255, 0, 0), 76);
  for (const Case& c : cases) EXPECT_EQ(saturateByte(c.c, 76, c.keep, c.toLuma), c.want) << c.c << " " << c.keep;
}

struct GrainLook {
  std::string name;
  std::function<void(IplImage* src, IplImage* dst, IplImage* a, IplImage* b, const EffectRegion* r)> run;
};

// applyNoise takes a single texture, so its wrapper ignores b. The loop variable is captured by
// value because the functions run after the loops have ended.
std::vector<GrainLook> looks() {
  std::vector<GrainLook> all;
  for (const int n : {1, 2, 3})
    all.push_back({"noise " + std::to_string(n), [n](IplImage* s, IplImage* d, IplImage* a, IplImage*, const EffectRegion* r) {
                     applyNoise(s, d, a, n, r);
                   }});
  for (const int n : {1, 2, 3, 4})
    all.push_back({"noise_d " + std::to_string(n), [n](IplImage* s, IplImage* d, IplImage* a, IplImage* b, const EffectRegion* r) {
                     applyNoiseD(s, d, a, b, n, r);
                   }});
  return all;
}

struct Stats {
  double mean, deviation;
};
// Over channel c of every pixel.
Stats statsOf(const IplImage* image, int c) {
  double sum = 0, squares = 0;
  const double n = double(image->width) * image->height;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const int b = sampleAt(image, x, y, c);
      sum += b, squares += double(b) * b;
    }
  const double mean = sum / n;
  return {mean, std::sqrt(squares / n - mean * mean)};
}

// On a flat grey picture a grain around mid grey leaves the look's mean and adds noise; a flat
// mid-grey grain gives the look without noise.
TEST(Grain, OnFlatGreyTheMeanStaysAndNoiseAppears) {
  IplPtr grey = flat(64, 48, {120, 120, 120, -1});
  // The remainder runs from 0 to 40, so the grain lies between 108 and 148, around 128. It ignores
  // the channel and is therefore grey.
  IplPtr noisy = makeImage(64, 48, IPL_DEPTH_8U, 3, [](int x, int y, int) { return 128 + ((x * 7919 + y * 104729) % 41) - 20; });
  IplPtr mid = flat(64, 48, {128, 128, 128, -1});
  for (const GrainLook& look : looks()) {
    IplPtr plain = makeImage(64, 48), grained = makeImage(64, 48);
    look.run(grey.get(), plain.get(), mid.get(), mid.get(), nullptr);
    look.run(grey.get(), grained.get(), noisy.get(), noisy.get(), nullptr);
    for (int c = 0; c < 3; ++c) {
      const Stats p = statsOf(plain.get(), c), g = statsOf(grained.get(), c);
      // The plain run is the baseline: it has to be nearly flat itself, or the extra deviation of
      // the grained run would prove little. The mean may move by 3 levels because the grain is not
      // averaged out exactly.
      EXPECT_LT(p.deviation, 1.0) << look.name << " channel " << c;
      EXPECT_NEAR(g.mean, p.mean, 3.0) << look.name << " channel " << c;
      EXPECT_GT(g.deviation, p.deviation + 1.0) << look.name << " channel " << c;
    }
  }
}

TEST(Grain, MidGreyTexturesLeaveTheBlurMix) {
  // noise_d 3: toned, then 30 % of its blurred copy; overlays of mid grey change a value by one at
  // most, so the textures leave what the look gives without them (missing textures skip their steps).
  IplPtr picture = colourful(48, 36), mid = flat(9, 9, {128, 128, 128, -1});
  IplPtr out = makeImage(48, 36), mixOnly = makeImage(48, 36);
  applyNoiseD(picture.get(), out.get(), mid.get(), mid.get(), 3, nullptr);
  applyNoiseD(picture.get(), mixOnly.get(), nullptr, nullptr, 3, nullptr);
  // Shows that the look still works without textures; otherwise two plain copies would pass the
  // comparison below.
  EXPECT_NE(rawBytes(mixOnly.get()), rawBytes(picture.get()));
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 48; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(sampleAt(out.get(), x, y, c), sampleAt(mixOnly.get(), x, y, c), 1) << x << "," << y;
}

TEST(Grain, InPlaceTilesAndUnknownNumbers) {
  // The two textures differ in size from each other and from the picture, so swapping them or
  // reading them without scaling or wrapping to fit would be likely to show.
  IplPtr picture = colourful(29, 19), a = colourful(13, 7), b = colourful(5, 11);
  for (const GrainLook& look : looks()) {
    // The in-place run overwrites its source, so each look needs a new copy of the picture.
    IplPtr inPlace = colourful(29, 19), out = makeImage(29, 19);
    look.run(inPlace.get(), inPlace.get(), a.get(), b.get(), nullptr);
    look.run(picture.get(), out.get(), a.get(), b.get(), nullptr);
    EXPECT_EQ(rawBytes(inPlace.get()), rawBytes(out.get())) << look.name;
  }
  expectTilesMatchWhole("noise 3", picture.get(), [&](IplImage* s, IplImage* d, const EffectRegion* r) { applyNoise(s, d, a.get(), 3, r); });
  // Only noise_d 1 and 2 are held to the tile rule here; 3 and 4 are checked on whole pictures
  // alone.
  for (const int n : {1, 2})
    expectTilesMatchWhole("noise_d " + std::to_string(n), picture.get(),
                          [&](IplImage* s, IplImage* d, const EffectRegion* r) { applyNoiseD(s, d, a.get(), b.get(), n, r); });
  IplPtr untouched = makeImage(29, 19);
  // 0 and 5 lie just outside the numbers 1 to 4. Such a call must not write, so the new image
  // stays zero.
  for (const int n : {0, 5}) applyNoiseD(picture.get(), untouched.get(), a.get(), b.get(), n, nullptr);
  for (const std::uint8_t byte : rawBytes(untouched.get())) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace faldrex
