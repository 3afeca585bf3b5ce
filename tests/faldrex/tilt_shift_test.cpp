/*
 * Tests the tilt-shift blur from its tables up to whole renders. A state made from the source
 * holds a chain of ever narrower levels; a render turns distance from a sharp zone into a blur
 * amount and mixes two neighbouring levels. The first group pins the weights, the halving, the
 * stretching and the mixing with exact numbers. The second group renders noise and compares it
 * with the unblurred copy and with a uniform blur. Several renders often share one state, so the
 * preserve argument decides whether a later render still finds the sharp copy.
 */
#include "faldrex/tilt_shift.h"
#include "focus_checks.h"
#include "fx/shift_levels.h"
#include "ipl_image.h"
#include "tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace faldrex {
namespace {

using testing::expectSameWhere;
using testing::IplPtr;
using testing::laplacianEnergy;
using testing::makeImage;
using testing::noisePicture;
using testing::rawBytes;
using testing::roundTrip;
using testing::sampleAt;
using testing::startShift;

// The outer weights are truncated and the second one takes up the remainder, which keeps the sum
// at exactly 65536. At phase 0 a sixth is 10922 and the second weight is 65536 - 2 * 10922 =
// 43692. Phases above 128 are read from the mirrored entry, so 192 is entry 64 backwards.
TEST(TiltShiftLevels, BsplineWeightsSumToOneAndMirrorAboveHalfAPixel) {
  const BsplineTable table;
  using W = std::array<std::uint16_t, 4>;
  EXPECT_EQ(table.entry(0), (W{10922, 43692, 10922, 0}));
  EXPECT_EQ(table.entry(64), (W{4608, 40108, 20650, 170}));
  EXPECT_EQ(table.entry(128), (W{1365, 31404, 31402, 1365}));
  EXPECT_EQ(table.at(192), (BsplineWeights{170, 20650, 40108, 4608}));
  for (int p = 0; p < 256; ++p) {
    const BsplineWeights w = table.at(p);
    EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 65536u) << "phase " << p;
  }
}

// The smaller side decides: 640 x 480 goes down to 10 x 8 and then 5 x 4, where it stops, and 5 x
// 100 is not halved at all. Odd sizes round up, as in 125 to 63.
TEST(TiltShiftLevels, HalvingStopsAtFivePixelsOrNineLevels) {
  struct Case {
    int width, height;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {640, 480, {640, 320, 160, 80, 40, 20, 10, 5}},
      {4000, 1000, {4000, 2000, 1000, 500, 250, 125, 63, 32, 16}},  // nine levels at most
      {5, 100, {5}},
      {100, 5, {100}},
      {6, 6, {6, 3}},
  };
  for (const Case& c : cases) {
    IplPtr src = makeImage(c.width, c.height);
    const auto state = startTiltShift(*src);
    std::vector<int> widths;
    for (const auto& level : state->levels) {
      widths.push_back(level->width);
      EXPECT_EQ(level->height, c.height) << "every level is stretched back to the source's height";
      EXPECT_EQ(level->depth, IPL_DEPTH_16U);
    }
    EXPECT_EQ(widths, c.widths) << c.width << " x " << c.height;
  }
}

// The expected values fit weights of 1, 4, 6, 4 and 1 sixteenths around column 2x. With only
// column 0 at 1000, output 0 collects 6 + 4 sixteenths, or 625, because column -1 reads it too;
// output 1 collects one sixteenth, 62.5. Truncation in both passes leaves 624 and 61.
TEST(TiltShiftLevels, HalvingMirrorsBetweenPixelsAndTruncatesEachTerm) {
  struct Case {
    int brightColumn;
    int value;
    std::vector<int> halved;  // the three output columns of a 6 x 6 level, every row alike
  };
  const Case cases[] = {
      {-1, 65535, {65531, 65531, 65531}},  // every column bright: 65533 across, 65531 down
      {0, 1000, {624, 61, 0}},             // column -1 reads 0 and -2 reads 1
      {5, 1000, {0, 0, 312}},              // column 6 reads 5
  };
  for (const Case& c : cases) {
    // A brightColumn of -1 stands for all columns, which tests the loss through truncation without
    // any edge effect.
    IplPtr in = makeImage(6, 6, IPL_DEPTH_16U, 3,
                          [&](int x, int, int) { return c.brightColumn < 0 || x == c.brightColumn ? c.value : 0; });
    IplPtr out = makeImage(3, 3, IPL_DEPTH_16U, 3);
    halveLevel(*in, *out);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_EQ(sampleAt(out.get(), x, y, ch), c.halved[std::size_t(x)])
              << "bright column " << c.brightColumn << " at " << x << ", " << y;
  }
}

TEST(TiltShiftLevels, StretchResamplesRowsWithTheBsplineAndItsBottomEdgeRule) {
  // A level halved once with rows 0, 1000 and 2000, stretched to six rows.
  IplPtr level = makeImage(2, 3, IPL_DEPTH_16U, 3, [](int, int y, int) { return 1000 * y; });
  IplPtr out = makeImage(2, 6, IPL_DEPTH_16U, 3);
  stretchLevel(*level, 1, BsplineTable(), *out);
  // Output row y lies at level row y / 2. Row 4 falls on level row 2 and needs a row 3, which
  // reads row 2 again: (1000 + 4 * 2000 + 2000) / 6 gives 1833. Row 5 lies halfway and also needs
  // a row 4, which reads row 1, hence 1958 rather than something nearer 2000.
  const int expected[6] = {166, 520, 1000, 1479, 1833, 1958};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(sampleAt(out.get(), x, y, 2), expected[y]) << "row " << y;
}

// Levels of eight pixels, each a constant per level except where a case sets level 1 to a ramp.
struct MixCase {
  // The index of the coarsest level. Together with amount it decides which two levels are mixed,
  // since the range up to 32768 is always spread over all levels.
  int top;
  std::uint32_t amount;
  int sx;
  bool rampAtLevelOne;
  int expected;  // green sample
};

// For top 4, 12288 lies halfway between 8192 (level 2) and 16384 (level 3), so the result is 2.5 *
// 4096 = 10240. For top 8, 24576 lies halfway between levels 7 and 8 and gives 7500.
TEST(TiltShiftLevels, AmountMixesTwoNeighbouringLevels) {
  // With the top level 4 and levels 4096 apart, amounts below 4096 mix levels 0 and 1, then every
  // doubling is one level; with the top level 8 and levels 1000 apart the first step ends at 256.
  const MixCase cases[] = {
      {4, 0, 3, false, 0},
      {4, 100, 3, false, 100},
      {4, 2048, 3, false, 2048},
      {4, 4096, 3, false, 4096},
      {4, 6144, 3, false, 6144},
      {4, 8192, 3, false, 8192},
      {4, 12288, 3, false, 10240},
      {4, 32767, 3, false, 16383},
      {8, 128, 3, false, 500},
      {8, 256, 3, false, 1000},
      {8, 384, 3, false, 1500},
      {8, 16384, 3, false, 7000},
      {8, 24576, 3, false, 7500},
      {8, 32767, 3, false, 7999},
      // Level 1 resampled at column 5: its column 2 at phase 128.
      {8, 256, 5, true, 2499},
  };
  const BsplineTable weights;
  for (const MixCase& c : cases) {
    const int step = c.top == 4 ? 4096 : 1000;
    // rows and plans own the memory that LevelRows only points into. Both are created at full
    // length so that their elements don't move while pointers to them are being stored.
    std::vector<std::vector<std::uint16_t>> rows(kMaxShiftLevels, std::vector<std::uint16_t>(8 * 3));
    std::vector<ColumnPlan> plans(kMaxShiftLevels);
    LevelRows levels;
    levels.top = c.top;
    for (int k = 0; k <= c.top; ++k) {
      for (int x = 0; x < 8; ++x)
        for (int ch = 0; ch < 3; ++ch)
          rows[std::size_t(k)][std::size_t(3 * x + ch)] =
              std::uint16_t(k == 1 && c.rampAtLevelOne ? 1000 * x : step * k);
      levels.rows[std::size_t(k)] = rows[std::size_t(k)].data();
      // Level 0 is given no plan. The other levels need one to find the samples for a source
      // column: column 5 of 16 lies at 2.5 in level 1, where the ramp gives 2500, truncated to
      // 2499.
      if (k > 0) {
        plans[std::size_t(k)] = planColumns(k, 8, 16, weights);
        levels.plans[std::size_t(k)] = plans[std::size_t(k)].data();
      }
    }
    // Starts with a value other than 0, so the case that expects 0 also proves that the sample was
    // written.
    std::uint16_t out[3] = {1, 1, 1};
    mixLevels(levels, c.amount, c.sx, out, false);
    EXPECT_EQ(out[1], c.expected) << "top " << c.top << ", amount " << c.amount;
  }
}

constexpr int kTiltW = 240, kTiltH = 160;

double distance(int x, int y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// The sharp reference is the round-trip copy, not the source itself. The corner's nearest pixel is
// about 96 from the centre, well beyond 60, and the centre rectangle stays within about 14, inside
// the sharp radius of 20.
TEST(TiltShiftRender, FocusCentreStaysSharpAndTheFarFieldIsBlurred) {
  IplPtr src = noisePicture(kTiltW, kTiltH);
  const IplPtr sharp = roundTrip(src.get());
  auto state = startShift(src.get());
  IplPtr dst = makeImage(kTiltW, kTiltH);
  AppplyShiftRound(state.get(), dst.get(), 0.05f, 120, 80, 20, 60, nullptr, 1);

  // The bound on the returned count guards against a condition that matches hardly any pixels. A
  // disc of radius 20 holds about 1257.
  EXPECT_GT(expectSameWhere(dst.get(), sharp.get(), [](int x, int y) { return distance(x, y, 120, 80) <= 20; }), 1000);
  const cv::Rect corner(0, 0, 40, 30), centre(110, 70, 20, 20);
  EXPECT_LT(laplacianEnergy(dst.get(), corner), 0.05 * laplacianEnergy(src.get(), corner));
  EXPECT_GT(laplacianEnergy(dst.get(), centre), 0.9 * laplacianEnergy(src.get(), centre));
}

// One state serves all cases, so the renders pass 1 for preserve; with 0 the next case would start
// from an already blurred picture.
TEST(TiltShiftRender, BeyondTheOuterEdgeEveryRendererGivesTheUniformBlur) {
  IplPtr src = noisePicture(kTiltW, kTiltH);
  const IplPtr sharp = roundTrip(src.get());
  auto state = startShift(src.get());
  IplPtr blur = makeImage(kTiltW, kTiltH);
  AppplyShiftBlur(state.get(), blur.get(), 0.05f, nullptr);
  EXPECT_LT(laplacianEnergy(blur.get(), cv::Rect(0, 0, kTiltW, kTiltH)),
            0.05 * laplacianEnergy(src.get(), cv::Rect(0, 0, kTiltW, kTiltH)));

  struct Case {
    const char* what;
    std::function<void(IplImage*)> render;
    std::function<double(int, int)> distance;  // from the sharp zone's middle
    double inner, outer;
  };
  // The distance from the line x = y is |x - y| divided by the square root of 2, so the pixel 10,
  // 0 lies about 7.07 away from it.
  const double diagonal = std::sqrt(2.0);
  const Case cases[] = {
      {"round", [&](IplImage* d) { AppplyShiftRound(state.get(), d, 0.05f, 120, 80, 20, 60, nullptr, 1); },
       [](int x, int y) { return distance(x, y, 120, 80); }, 20, 60},
      {"outer below inner counts as twice the inner",
       [&](IplImage* d) { AppplyShiftRound(state.get(), d, 0.05f, 120, 80, 25, 10, nullptr, 1); },
       [](int x, int y) { return distance(x, y, 120, 80); }, 25, 50},
      {"equal radii: a hard edge",
       [&](IplImage* d) { AppplyShiftRound(state.get(), d, 0.05f, 60, 40, 30, 30, nullptr, 1); },
       [](int x, int y) { return distance(x, y, 60, 40); }, 30, 31},
      {"horizontal line measures vertically",
       [&](IplImage* d) { AppplyShiftLine(state.get(), d, 0.05f, 0, 70, 100, 70, 10, 40, nullptr, 1); },
       [](int, int y) { return std::abs(y - 70.0); }, 10, 40},
      {"vertical line measures horizontally",
       [&](IplImage* d) { AppplyShiftLine(state.get(), d, 0.05f, 150, 0, 150, 10, 10, 40, nullptr, 1); },
       [](int x, int) { return std::abs(x - 150.0); }, 10, 40},
      {"slanted line", [&](IplImage* d) { AppplyShiftLine(state.get(), d, 0.05f, 0, 0, 160, 160, 12, 50, nullptr, 1); },
       [=](int x, int y) { return std::abs(x - y) / diagonal; }, 12, 50},
      {"equal distances: a hard edge",
       [&](IplImage* d) { AppplyShiftLine(state.get(), d, 0.05f, 0, 80, 100, 80, 20, 20, nullptr, 1); },
       [](int, int y) { return std::abs(y - 80.0); }, 20, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IplPtr dst = makeImage(kTiltW, kTiltH);
    c.render(dst.get());
    // The margins of 1 inside and 1.5 outside leave out the pixels along the transition, where
    // rounding of the distance could matter.
    EXPECT_GT(expectSameWhere(dst.get(), sharp.get(), [&](int x, int y) { return c.distance(x, y) <= c.inner - 1; }),
              500);
    EXPECT_GT(expectSameWhere(dst.get(), blur.get(), [&](int x, int y) { return c.distance(x, y) >= c.outer + 1.5; }),
              500);
  }
}

// A NaN strength must behave like 0, and a 5 x 100 source has just one level, so there is nothing
// blurrier to mix in. The renders pass 0 for preserve, yet the later ones still match, because
// what replaces the sharp copy is equal to it.
TEST(TiltShiftRender, NothingToBlurWithGivesTheSourceBack) {
  struct Case {
    const char* what;
    int width, height;
    float strength;
  };
  const Case cases[] = {{"strength 0", kTiltW, kTiltH, 0.0f},
                        {"negative strength", kTiltW, kTiltH, -0.5f},
                        {"a single level", 5, 100, 0.3f},
                        {"undefined strength", kTiltW, kTiltH, std::nanf("")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IplPtr src = noisePicture(c.width, c.height);
    const std::vector<std::uint8_t> sharp = rawBytes(roundTrip(src.get()).get());
    auto state = startShift(src.get());
    IplPtr dst = makeImage(c.width, c.height);
    AppplyShiftRound(state.get(), dst.get(), c.strength, 2, 3, 1, 2, nullptr, 0);
    EXPECT_EQ(rawBytes(dst.get()), sharp);
    AppplyShiftLine(state.get(), dst.get(), c.strength, 0, 0, 3, 1, 1, 2, nullptr, 0);
    EXPECT_EQ(rawBytes(dst.get()), sharp);
    AppplyShiftBlur(state.get(), dst.get(), c.strength, nullptr);
    EXPECT_EQ(rawBytes(dst.get()), sharp);
  }
}

// Two equal points give the line no direction and so no distance to measure. The expected result
// is the uniform blur, even at the point itself.
TEST(TiltShiftRender, CoincidentLinePointsBlurEverywhere) {
  IplPtr src = noisePicture(kTiltW, kTiltH);
  auto state = startShift(src.get());
  IplPtr line = makeImage(kTiltW, kTiltH), blur = makeImage(kTiltW, kTiltH);
  AppplyShiftLine(state.get(), line.get(), 0.04f, 50, 60, 50, 60, 10, 30, nullptr, 1);
  AppplyShiftBlur(state.get(), blur.get(), 0.04f, nullptr);
  EXPECT_EQ(rawBytes(line.get()), rawBytes(blur.get()));
}

// The order matters. Two renders with preserve 1 must agree and leave the copy sharp; only then
// does the render with 0 run, whose output is the same but which leaves that output in the state
// as the new copy.
TEST(TiltShiftRender, PreserveKeepsTheSharpCopyAndZeroReplacesIt) {
  IplPtr src = noisePicture(kTiltW, kTiltH);
  const std::vector<std::uint8_t> sharp = rawBytes(roundTrip(src.get()).get());
  auto state = startShift(src.get());
  IplPtr first = makeImage(kTiltW, kTiltH), again = makeImage(kTiltW, kTiltH), after = makeImage(kTiltW, kTiltH);
  const auto roundRender = [&](IplImage* dst, int preserve) {
    AppplyShiftRound(state.get(), dst, 0.05f, 120, 80, 20, 60, nullptr, preserve);
  };
  // A strength-0 render shows what the state holds as its sharp copy.
  const auto sharpCopy = [&] {
    AppplyShiftBlur(state.get(), after.get(), 0.0f, nullptr);
    return rawBytes(after.get());
  };

  roundRender(first.get(), 1);
  roundRender(again.get(), 1);
  EXPECT_EQ(rawBytes(first.get()), rawBytes(again.get()));
  EXPECT_EQ(sharpCopy(), sharp);

  roundRender(again.get(), 0);
  EXPECT_EQ(rawBytes(again.get()), rawBytes(first.get()));
  EXPECT_EQ(sharpCopy(), rawBytes(first.get())) << "the render replaced the sharp copy";
}

// Picture coordinates are halved and truncated, so picture column 101 shows source column 50. The
// tile covers columns 100 to 149 and rows 60 to 89.
TEST(TiltShiftRender, RegionMapsThePictureOntoTheReducedSource) {
  // The source is the picture reduced by two; at strength 0 every picture pixel shows its source
  // pixel unblurred.
  IplPtr src = noisePicture(kTiltW / 2, kTiltH / 2);
  const IplPtr sharp = roundTrip(src.get());
  auto state = startShift(src.get());
  IplPtr tile = makeImage(50, 30);
  EffectRegion region{nullptr, 100, 60, kTiltW, kTiltH};
  AppplyShiftRound(state.get(), tile.get(), 0.0f, 60, 40, 5, 20, &region, 1);
  for (int y = 0; y < tile->height; ++y)
    for (int x = 0; x < tile->width; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(sampleAt(tile.get(), x, y, c), sampleAt(sharp.get(), (100 + x) / 2, (60 + y) / 2, c))
            << x << ", " << y;
}

TEST(TiltShiftRender, TilesMatchTheWholePicture) {
  IplPtr src = noisePicture(kTiltW / 2, kTiltH / 2);
  auto state = startShift(src.get());
  using Render = std::function<void(IplImage*, EffectRegion*)>;
  // Round and line pass 0 for preserve, and one state serves the whole picture and all tiles.
  // Rendering through a region must therefore leave the sharp copy alone, or later tiles would be
  // blurred twice.
  const Render renders[] = {
      [&](IplImage* d, EffectRegion* r) { AppplyShiftRound(state.get(), d, 0.05f, 60, 40, 10, 30, r, 0); },
      [&](IplImage* d, EffectRegion* r) { AppplyShiftLine(state.get(), d, 0.05f, 0, 10, 120, 70, 5, 25, r, 0); },
      [&](IplImage* d, EffectRegion* r) { AppplyShiftBlur(state.get(), d, 0.05f, r); },
  };
  for (const Render& render : renders)
    testing::expectTilesMatchWhole(kTiltW, kTiltH, IPL_DEPTH_8U, [&](IplImage* dst, const RegionRect& rect) {
      // The whole picture too is rendered through a region, so that both take the same scaling.
      EffectRegion region{nullptr, rect.set ? rect.x : 0, rect.set ? rect.y : 0, kTiltW, kTiltH};
      render(dst, &region);
    });
}

// An unusable call has no return value to test, so the destination's unchanged bytes are the only
// sign that a render refused. Without a region the destination must have the source's 40 x 30
// size.
TEST(TiltShiftRender, RefusesWhatDoesNotFit) {
  IplPtr src = noisePicture(40, 30);
  IplPtr fourChannels = makeImage(40, 30, IPL_DEPTH_8U, 4);
  EXPECT_EQ(doShiftStart(nullptr), nullptr);
  EXPECT_EQ(doShiftStart(fourChannels.get()), nullptr);
  doShiftEnd(nullptr);

  auto state = startShift(src.get());
  struct Case {
    const char* what;
    IplPtr dst;
    EffectRegion region;
    bool withRegion;
  };
  // The region case starts at column 60 and is 30 wide, so it would end at 90 in a picture of 80
  // columns.
  Case cases[] = {{"another size", makeImage(41, 30), {}, false},
                  {"four channels", makeImage(40, 30, IPL_DEPTH_8U, 4), {}, false},
                  {"sixteen bits", makeImage(40, 30, IPL_DEPTH_16U, 3), {}, false},
                  {"past the region's picture", makeImage(30, 20), {nullptr, 60, 0, 80, 60}, true},
                  {"negative origin", makeImage(30, 20), {nullptr, -1, 0, 80, 60}, true},
                  {"empty region", makeImage(30, 20), {nullptr, 0, 0, 0, 0}, true}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> before = rawBytes(c.dst.get());
    EffectRegion* region = c.withRegion ? &c.region : nullptr;
    AppplyShiftRound(state.get(), c.dst.get(), 0.05f, 20, 15, 5, 10, region, 1);
    AppplyShiftLine(state.get(), c.dst.get(), 0.05f, 0, 0, 40, 30, 5, 10, region, 1);
    AppplyShiftBlur(state.get(), c.dst.get(), 0.05f, region);
    EXPECT_EQ(rawBytes(c.dst.get()), before);
  }
  IplPtr dst = makeImage(40, 30);
  const std::vector<std::uint8_t> before = rawBytes(dst.get());
  // Null states and a null destination must be ignored without a crash, and the valid destination
  // must keep its bytes.
  AppplyShiftRound(nullptr, dst.get(), 0.05f, 20, 15, 5, 10, nullptr, 1);
  AppplyShiftBlur(nullptr, dst.get(), 0.05f, nullptr);
  AppplyShiftBlur(state.get(), nullptr, 0.05f, nullptr);
  EXPECT_EQ(rawBytes(dst.get()), before);
}

}  // namespace
}  // namespace faldrex
