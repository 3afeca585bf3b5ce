/*
 * Checks the new_wb looks from their parts upward: tone tables, grey weighting, byte blends and
 * blurs first, then whole looks. The parts are held to values worked by hand or to a slow direct
 * sum. The looks are then run through the newWb wrapper on flat pictures, where each result can be
 * predicted, and on colourful ones, where in-place and tiled runs must agree with a plain run.
 */
#include "fixtures.h"
#include "fx/byte_filters.h"
#include "fx/kernels.h"
#include "fx/tone_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace faldrex {
namespace {

using namespace testing;

TEST(ToneTables, SamplesAreKeptAndRisingSegmentsStayMonotone) {
  // The knots lie 64 apart except for the last gap of 63, because the final sample belongs to
  // index 255, the end of the table.
  static constexpr int kAt[5] = {0, 64, 128, 192, 255};
  std::vector<ToneSet> sets(std::begin(kNewWbSets), std::end(kNewWbSets));
  sets.insert(sets.end(), std::begin(kGrainSets), std::end(kGrainSets));
  for (const ToneSet& set : sets)
    for (const ToneSamples& samples : {set.r, set.g, set.b}) {
      const ToneTable t = toneTableFromSamples(samples);
      for (int k = 0; k < 5; ++k) ASSERT_EQ(t[std::size_t(kAt[k])], samples[std::size_t(k)]);
      for (int k = 0; k < 4; ++k)
        for (int x = kAt[k]; x < kAt[k + 1]; ++x)
          if (samples[std::size_t(k + 1)] >= samples[std::size_t(k)]) {
            // The inner loop stops one short of the next knot, so x + 1 is at most 255 and stays
            // inside the table.
            ASSERT_LE(t[std::size_t(x)], t[std::size_t(x) + 1]) << "rising segment at " << x;
          }
    }
  // A falling segment is a straight line: 93 at 0 to 83 at 64 passes 88 at 32.
  EXPECT_EQ(toneTableFromSamples({93, 83, 134, 212, 236})[32], 88);
}

TEST(SixColourGrey, WeightsByHueSector) {
  const SixColourWeights look1{80, 94, -46, 60, -22, 91};
  for (const int v : {0, 77, 255}) EXPECT_EQ(sixColourGrey(v, v, v, look1), v);
  struct Case {
    int r, g, b, want;
  };
  // The smallest channel passes unweighted, then two differences are weighted. For 200, 100, 50
  // that is 50, plus 80 percent of 200 - 100, plus 94 percent of 100 - 50: 50 + 80 + 47 = 177.
  const Case cases[] = {{255, 0, 0, 204},  // 255 * 80 / 100
                        {200, 100, 50, 177},
                        {100, 200, 0, 48},   // greens -46 truncated toward zero: -46 + 94
                        {0, 0, 255, 0},      // blues -22: below 0, clamped
                        {200, 200, 0, 188}}; // two equal largest: the yellows alone
  for (const Case& c : cases) EXPECT_EQ(sixColourGrey(c.r, c.g, c.b, look1), c.want) << c.r << "," << c.g << "," << c.b;
}

TEST(ByteBlends, SoftLightAndOverlay) {
  struct Case {
    int b, l, softLight, overlay;
  };
  const Case cases[] = {{0, 255, 0, 0},     {255, 255, 240, 255}, {100, 0, 39, 0},
                        {100, 255, 160, 199}, {64, 127, 64, 63},    {200, 100, 190, 189},
                        {128, 0, 64, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(softLight8(c.b, c.l), c.softLight) << c.b << "," << c.l;
    EXPECT_EQ(overlay8(c.b, c.l), c.overlay) << c.b << "," << c.l;
  }
}

TEST(GaussianBlur, MatchesTheSumOfItsWeightsAndKeepsFlatPictures) {
  for (const float sigma : {5.0f, 10.0f, 15.0f, 40.0f}) {
    const std::vector<int> w = gaussianWeights(sigma);
    // The list holds the centre weight and one side of a symmetric kernel, so every entry but the
    // first counts twice. The total is near 1024 rather than exact because the weights are
    // integers.
    EXPECT_NEAR(w[0] + 2 * std::accumulate(w.begin() + 1, w.end(), 0), 1024, 4) << sigma;
    EXPECT_LE(w.size(), 45u);
  }
  // Direct sums, column then row, with positions clamped to the picture.
  IplPtr picture = colourful(23, 17), out = makeImage(23, 17);
  const std::vector<int> w = gaussianWeights(3.0f);
  const int reach = int(w.size()) - 1;
  gaussianBlurRgb(picture.get(), out.get(), 3.0f);
  std::vector<int> column(23 * 17 * 3);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x)
      for (int c = 0; c < 3; ++c) {
        // Starting at 512, half of the divisor 1024, makes the shift by 10 round to nearest.
        int sum = 512;
        for (int k = -reach; k <= reach; ++k) sum += w[std::size_t(std::abs(k))] * sampleAt(picture.get(), x, std::clamp(y + k, 0, 16), c);
        // The cap matters when rounded weights total more than 1024: with 1028, a sample of 255
        // would give 262652 >> 10 = 256. Rounding to a byte here, before the row pass, is part of
        // the expected result, so merging the passes would change it.
        column[std::size_t((y * 23 + x) * 3 + c)] = std::min(sum >> 10, 255);
      }
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 512;
        for (int k = -reach; k <= reach; ++k) sum += w[std::size_t(std::abs(k))] * column[std::size_t((y * 23 + std::clamp(x + k, 0, 22)) * 3 + c)];
        ASSERT_EQ(sampleAt(out.get(), x, y, c), std::min(sum >> 10, 255)) << x << "," << y;
      }
  IplPtr grey = flat(30, 20, {128, 128, 128, -1}), high = makeImage(30, 20);
  // Inverting gives 255 - 128 = 127, so the two flat results differ by one.
  for (const bool invert : {false, true}) {
    highPassRgb(grey.get(), high.get(), 10, invert);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(bgrAt(high.get(), x, y), (invert ? Bgr{127, 127, 127} : Bgr{128, 128, 128}));
  }
}

KernelFn newWb(int n) {
  // The number is captured by value because the returned function outlives this call.
  return [n](IplImage* s, IplImage* d, const EffectRegion* r) { applyNewWb(s, d, n, r); };
}

TEST(NewWb, LooksOnGreyAndSaturatedPixels) {
  // Flat mid grey: each look's tables at 128, through its filters (a flat high pass is 128).
  const Bgr onGrey[] = {{71, 73, 71}, {102, 103, 101}, {111, 112, 110}, {143, 141, 143},
                        {149, 151, 151}, {126, 128, 126}, {126, 128, 126}, {165, 165, 164}};
  IplPtr grey = flat(40, 30, {128, 128, 128, -1});
  for (int n = 1; n <= 8; ++n) {
    IplPtr out = rendered(grey.get(), newWb(n));
    for (int y = 0; y < 30; y += 7)
      for (int x = 0; x < 40; x += 9) ASSERT_EQ(bgrAt(out.get(), x, y), onGrey[n - 1]) << "look " << n;
  }
  // Pure red: grey 204 in look 1, 255 (capped) in look 2, 33 in look 3.
  IplPtr red = flat(3, 3, {0, 0, 255, -1});
  const int greys[] = {204, 255, 33};
  for (int n = 1; n <= 3; ++n) {
    const ToneTables t = buildToneTables(kNewWbSets[n - 1]);
    const std::size_t g = std::size_t(greys[n - 1]);
    // Bgr lists blue first, and one grey indexes all three tables, which is how a single value
    // becomes a toned colour.
    EXPECT_EQ(bgrAt(rendered(red.get(), newWb(n)).get(), 1, 1), (Bgr{t.b[g], t.g[g], t.r[g]})) << n;
  }
  const std::vector<std::uint8_t> one = rawBytes(rendered(red.get(), newWb(1)).get());
  for (const int n : {0, 9, -3}) EXPECT_EQ(rawBytes(rendered(red.get(), newWb(n)).get()), one) << n;
}

TEST(NewWb, InPlaceEqualsOutOfPlace) {
  IplPtr picture = colourful(31, 23);
  for (int n = 1; n <= 8; ++n) {
    // The in-place run overwrites its source, so it works on a second picture of the same size
    // while the first stays intact for the reference run.
    IplPtr inPlace = colourful(31, 23);
    applyNewWb(inPlace.get(), inPlace.get(), n, nullptr);
    EXPECT_EQ(rawBytes(inPlace.get()), rawBytes(rendered(picture.get(), newWb(n)).get())) << n;
  }
}

TEST(NewWb, PerPixelLooksRenderTilesLikeTheWhole) {
  IplPtr picture = colourful(29, 19);
  for (const int n : {1, 2, 3}) expectTilesMatchWhole("new_wb " + std::to_string(n), picture.get(), newWb(n));
}

}  // namespace
}  // namespace faldrex
