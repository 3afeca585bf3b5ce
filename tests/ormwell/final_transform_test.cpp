/*
 * Checks the step that raises each colour ratio to gamma, multiplies it by the pixel's level and
 * stores a clamped byte. Small cases pin down the arithmetic, the row layout and the sharing of
 * powers, while larger ones compare applyTransform with transformedInOrder, a sequential
 * reference. Pixel order matters to the result, because the first ratio to reach a memo key
 * settles the power for later ratios with that key. The remaining cases refuse memory blocks and
 * expect the output to stay untouched.
 */
#include "final_transform.h"

#include "counting_hobrin.h"
#include "hdr_scene.h"
#include "xdll_run.h"

#include "support/photographs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using ormwell::applyTransform;
using ormwell_test::expectAllBlocksReturned;
using ormwell_test::kUntouched;
using ormwell_test::XDllRun;

// Bypasses XDll and passes the run's fields straight on. The result is false when a memo block is
// refused, so callers assert it before looking at bytes.
bool transform(XDllRun& run) {
  const auto& p = run.params;
  return applyTransform(p.width, p.height, double(p.gamma), p.out, p.rowPadding, p.ratio, p.lumout);
}

// The transform as one pass over the pixels in order, with one memo: the form every faster one
// must match byte for byte.
std::vector<std::uint8_t> transformedInOrder(const XDllRun& run) {
  const auto& p = run.params;
  // Starting from a copy of the output carries the padding bytes over. Call this before the
  // transform under test: afterwards the copy would include any damage to the padding and hide it.
  std::vector<std::uint8_t> out = run.out;
  // A negative entry means no power has been stored yet. The 2^20 slots match a key that ignores
  // the sign and the low 11 bits of a 32-bit float.
  std::vector<float> memo(std::size_t(1) << 20, -1.0f);
  const std::size_t plane = run.pixels();
  std::size_t j = 0, at = 0;
  for (int y = 0; y < p.height; ++y, at += std::size_t(p.rowPadding))
    for (int x = 0; x < p.width; ++x, ++j)
      for (int c = 0; c < 3; ++c, ++at) {
        const float r = p.ratio[c * plane + j];
        // Comparing bits singles out +0.0; a plain comparison with zero would also catch -0.0,
        // which has to go through the power.
        if (std::bit_cast<std::uint32_t>(r) == 0) {
          out[at] = 0;
          continue;
        }
        float& power = memo[ormwell::powerMemoKey(r)];
        if (power < 0.0f) power = float(std::pow(double(r), double(p.gamma)));
        const double v = double(p.lumout[j]) * double(power);
        // NaN fails both comparisons, so it needs its own test before the conversion, which is
        // undefined for NaN. The conversion cuts off the fraction: 254.9 becomes 254.
        out[at] = v > 255.0 ? 255 : v < 0.0 ? 0 : std::isnan(v) ? 0 : std::uint8_t(v);
      }
  return out;
}

// For the case with ratio 4 and gamma 0.5 the power is 2, and 60.5 x 2 gives 121.
TEST(FinalTransform, TurnsLevelTimesPoweredRatioIntoAClampedByte) {
  const struct {
    float ratio;
    float gamma;
    float level;
    int byte;
  } cases[] = {
      {1.0f, 1.0f, 255.7f, 255},
      {1.0f, 1.0f, 254.9f, 254},
      {1.0f, 1.0f, -3.0f, 0},
      {2.0f, 1.0f, 200.0f, 255},
      {4.0f, 0.5f, 60.5f, 121},
      // +0.0 counts as zero; -0.0 goes through the power (here to +infinity).
      {+0.0f, -2.0f, 200.0f, 0},
      {-0.0f, -2.0f, 200.0f, 255},
      // A negative ratio under a fractional power has no value: black, not a wild byte.
      {-1.0f, 0.5f, 200.0f, 0},
  };
  for (const auto& c : cases) {
    XDllRun run(1, 1);
    run.ratio.assign(3, c.ratio);
    run.lumout[0] = c.level;
    run.params.gamma = c.gamma;
    ASSERT_TRUE(transform(run));
    for (int plane = 0; plane < 3; ++plane)
      EXPECT_EQ(run.outAt(0, 0, plane), c.byte) << "ratio " << c.ratio << " gamma " << c.gamma << " level " << c.level;
  }
  expectAllBlocksReturned();
}

TEST(FinalTransform, WritesPlanesInOrderAndLeavesRowPaddingUntouched) {
  // Each row takes 3 x 3 colour bytes and 2 of padding, hence the stride of 11 below. Ratios lie
  // plane after plane while output bytes are interleaved: pixel 4 has level 50 and ratio 3 in the
  // last plane, so byte 11 + 3 + 2 = 16 is 150. The largest product, 60 x 3 = 180, stays clear of
  // the clamp.
  XDllRun run(3, 2, 2);
  for (std::size_t j = 0; j < run.pixels(); ++j) {
    run.lumout[j] = float(10 * (j + 1));
    for (int c = 0; c < 3; ++c) run.ratio[c * run.pixels() + j] = float(c + 1);
  }
  ASSERT_TRUE(transform(run));
  for (int y = 0; y < 2; ++y) {
    const std::size_t row = std::size_t(y) * 11;
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(run.out[row + 3 * x + c], 10 * (3 * y + x + 1) * (c + 1));
    EXPECT_EQ(run.out[row + 9], kUntouched);
    EXPECT_EQ(run.out[row + 10], kUntouched);
  }
}

TEST(FinalTransform, RatiosThatDifferOnlyInLowMantissaBitsShareOnePower) {
  const float first = 1.0f;
  // Sets the 11 lowest mantissa bits, giving about 1.000244, whereas the neighbour just below 1
  // has a different exponent and therefore another key.
  const float second = std::bit_cast<float>(std::bit_cast<std::uint32_t>(first) | 0x7FFu);
  ASSERT_EQ(ormwell::powerMemoKey(first), ormwell::powerMemoKey(second));
  ASSERT_NE(ormwell::powerMemoKey(first), ormwell::powerMemoKey(std::nextafter(first, 0.0f)));
  ASSERT_EQ(ormwell::powerMemoKey(2.0f), ormwell::powerMemoKey(-2.0f));

  // 100.9 x second^10 alone would be 101.15; it gets first's power of 1 and stays at 100.
  XDllRun run(2, 1);
  // The order is essential: `first` sits in pixel 0 and settles the shared power before `second`
  // is reached.
  for (int c = 0; c < 3; ++c) {
    run.ratio[c * 2] = first;
    run.ratio[c * 2 + 1] = second;
  }
  run.lumout = {100.9f, 100.9f};
  run.params.gamma = 10.0f;
  ASSERT_TRUE(transform(run));
  EXPECT_EQ(run.outAt(1, 0, 0), 100);
}

// Few memo keys, each reached by many ratios that differ in their low bits, so that which ratio of
// a key comes first decides bytes; negative ratios under gamma 1 leave their key unsettled for the
// next ratio, under a fractional gamma they settle it to NaN.
TEST(FinalTransform, OnAllCoresGivesTheBytesOfOnePassInPixelOrder) {
  const struct {
    int width, height, padding;
    float gamma;
  } shapes[] = {
      {37, 1, 0, 1.0f / 2.2f}, {5, 64, 3, 1.0f}, {41, 130, 0, 0.5f},
      {29, 519, 2, 1.0f},      {256, 700, 0, 1.0f / 2.2f}, {3, 2000, 1, 3.0f},
  };
  std::mt19937 random(45);
  for (const auto& s : shapes) {
    XDllRun run(s.width, s.height, s.padding);
    run.params.gamma = s.gamma;
    std::uniform_int_distribution<int> key(0, 40), low(0, 0x7FF), level(-20, 280), sign(0, 9);
    for (float& r : run.ratio) {
      const int k = key(random);
      if (k == 0) {
        r = sign(random) == 0 ? -0.0f : 0.0f;
        continue;
      }
      // Uses only the top three mantissa bits, leaving the low 11 free for the noise added next.
      // Key 13 gives 1.625 / 2 = 0.8125; the 40 nonzero keys give 40 distinct bases.
      const float base = std::ldexp(1.0f + float(k % 8) / 8.0f, -(k / 8));
      r = std::bit_cast<float>(std::bit_cast<std::uint32_t>(base) | std::uint32_t(low(random)));
      if (sign(random) == 0) r = -r;
    }
    // Levels from about -20 to 280 reach the clamp at both ends.
    for (float& l : run.lumout) l = float(level(random)) + 0.37f;
    const std::vector<std::uint8_t> expected = transformedInOrder(run);
    ASSERT_TRUE(transform(run));
    EXPECT_EQ(run.out, expected) << s.width << " x " << s.height << " gamma " << s.gamma;
  }
  expectAllBlocksReturned();
}

TEST(FinalTransform, OnAllCoresGivesTheBytesOfOnePassOnAPhotograph) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const ormwell_test::HdrScene scene = ormwell_test::mergeBracketSet("OldHouse", 1.0);
  XDllRun run(scene, 0.5f);
  run.params.gamma = 1.0f / 2.2f;
  // A square-root curve stands in for an operator: the brightest pixel gets level 255, one a
  // quarter as bright 127.5.
  for (std::size_t j = 0; j < run.pixels(); ++j) run.lumout[j] = 255.0f * std::sqrt(scene.lum[j] / scene.lummax);
  const std::vector<std::uint8_t> expected = transformedInOrder(run);
  ASSERT_TRUE(transform(run));
  EXPECT_EQ(run.out, expected);
}

TEST(FinalTransform, WithoutAMemoBlockWritesNothing) {
  // The call must fail even when one block is granted, so it needs at least two, and the check at
  // the end shows that the granted one was given back.
  for (int granted : {0, 1}) {
    XDllRun run(4, 4, 1);
    {
      ormwell_test::HobrinRefusal refuse(granted);
      EXPECT_FALSE(transform(run)) << granted;
    }
    EXPECT_TRUE(run.outUntouched()) << granted;
  }
  expectAllBlocksReturned();
}

TEST(FinalTransform, AnEmptyImageNeedsNoBlockAndWritesNothing) {
  XDllRun run(0, 5);
  // With every block refused, success shows that an empty image returns before asking for memory
  // and does not count as a failure.
  ormwell_test::HobrinRefusal refuse(0);
  EXPECT_TRUE(transform(run));
}

}  // namespace
