/*
 * Checks a blur whose kernel is shaped by an aperture picture, from the kernel alone up to the
 * mixed result. A state is started from a source, an aperture and a strength, and the blur, round
 * and line calls then render from it into a destination. The plain blur serves as the reference:
 * round and line results must equal the source near their shape and that blur far from it. The
 * last test covers refused input, which must give null or -1 and leave the destination's bytes
 * alone.
 */
#include "faldrex/tilt_shift.h"
#include "focus_checks.h"
#include "fx/aperture_shift.h"
#include "ipl_image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace faldrex {
namespace {

using testing::ApertureStatePtr;
using testing::IplPtr;
using testing::makeImage;
using testing::rawBytes;
using testing::sampleAt;

// A ring: green only between radii 0.5 and 1 of the image's half side, nothing in the middle.
IplPtr ringAperture(int side) {
  return makeImage(side, side, IPL_DEPTH_8U, 3, [=](int x, int y, int c) {
    // The 0.5 measures from pixel centres, so the ring is symmetric on an even side. Corners reach
    // a radius of about 1.4, hence the upper limit.
    const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
    return c == 1 && r >= 0.5 && r <= 1.0 ? 200 : 0;
  });
}

TEST(ApertureShift, KernelSideFollowsTheSmallerSideAndStrength) {
  struct Case {
    int width, height;
    float strength;
    int side;
  };
  // The expected sides fit 2 * radius + 1, where the radius is the smaller side times the
  // strength: 200 * 0.05 gives 10 and 21, while 200 * 0.0125 = 2.5 counts as 2 and gives 5. Zero,
  // negative and NaN strengths end at radius 1, so the kernel never shrinks below 3 here.
  const Case cases[] = {
      {300, 200, 0.05f, 21}, {300, 200, 0.05f / 2, 11}, {300, 200, 0.05f / 4, 5},
      {300, 200, 0.0f, 3},   {200, 300, -2.0f, 3},      {300, 200, std::nanf(""), 3},
      {300, 200, 1.0f, 401}, {300, 200, 50.0f, 401},  // at most twice the smaller side, plus one
  };
  for (const Case& c : cases) EXPECT_EQ(apertureKernelSide(c.width, c.height, c.strength), c.side) << c.strength;
}

TEST(ApertureShift, KernelIsTheApertureGreenSummingToOne) {
  const cv::Mat ring = apertureKernel(*ringAperture(64), 21);
  EXPECT_NEAR(cv::sum(ring)[0], 1.0, 1e-5);
  EXPECT_EQ(ring.at<float>(10, 10), 0.0f) << "the ring's middle";
  // Entry (10, 18) lies 8 from the centre of a kernel with half side 10.5, a radius of 0.76 and so
  // on the ring. Corner (0, 0) lies at 14.1 / 10.5 = 1.35, outside it.
  EXPECT_GT(ring.at<float>(10, 18), 0.0f) << "on the ring";
  EXPECT_EQ(ring.at<float>(0, 0), 0.0f) << "outside the ring";

  // Red and blue play no part; without green every weight is equal.
  IplPtr noGreen = makeImage(9, 9, IPL_DEPTH_8U, 3, [](int, int, int c) { return c == 1 ? 0 : 255; });
  // With no green the weights add up to 0 and can't be scaled to a sum of 1, so this input needs
  // the equal weights as its own case.
  const cv::Mat flat = apertureKernel(*noGreen, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_FLOAT_EQ(flat.at<float>(y, x), 1.0f / 25);
}

TEST(ApertureShift, PointOfLightTakesTheApertureShape) {
  // A white point on black: the full blur spreads it over a ring (the kernel's side is 21 on a
  // 61-pixel picture at strength 10.5 / 61), dark in its middle.
  IplPtr src = makeImage(61, 61, IPL_DEPTH_8U, 3, [](int x, int y, int) { return x == 30 && y == 30 ? 255 : 0; });
  IplPtr ring = ringAperture(64);
  // 61 * (10.5 / 61) is 10.5, which keeps the radius at 10 even if the float product lands
  // slightly off; aiming at exactly 10 could slip to 9.
  auto state = testing::startAperture(src.get(), ring.get(), 10.5f / 61);
  ASSERT_TRUE(state);
  IplPtr blur = makeImage(61, 61);
  ApplyShiftApBlur(state.get(), blur.get(), 0, nullptr);
  EXPECT_EQ(sampleAt(blur.get(), 30, 30, 1), 0);
  // The ring covers about 260 pixels, so an even share of the point's 255 is only about one level.
  // The checks therefore ask for more than 0 and not for a fixed value.
  EXPECT_GT(sampleAt(blur.get(), 30 + 8, 30, 1), 0);
  EXPECT_GT(sampleAt(blur.get(), 30, 30 - 8, 1), 0);
  EXPECT_EQ(sampleAt(blur.get(), 30 + 12, 30, 1), 0) << "beyond the kernel";
}

constexpr int kApertureW = 160, kApertureH = 120;

// Member order matters: src and aperture must exist before state is started from them, and blur
// before the constructor body fills it. Destruction runs the other way, so state goes before the
// two images it was made from.
struct Rendered {
  IplPtr src = testing::noisePicture(kApertureW, kApertureH);
  IplPtr aperture = ringAperture(32);
  ApertureStatePtr state = testing::startAperture(src.get(), aperture.get(), 0.05f);
  IplPtr blur = makeImage(kApertureW, kApertureH);
  Rendered() { ApplyShiftApBlur(state.get(), blur.get(), 0, nullptr); }
};

TEST(ApertureShift, SharpInsideTheInnerEdgeAndFullyBlurredBeyondTheOuter) {
  Rendered r;
  const cv::Rect whole(0, 0, kApertureW, kApertureH);
  // The two references must differ clearly in detail, or the comparisons with source and blur
  // below would prove little.
  EXPECT_LT(testing::laplacianEnergy(r.blur.get(), whole), 0.1 * testing::laplacianEnergy(r.src.get(), whole));

  struct Case {
    const char* what;
    std::function<int(IplImage*, EffectRegion*)> render;
    // The test's own distance from the shape, worked out apart from the code under test. The inner
    // and outer values say where sharpness ends and full blur begins.
    std::function<double(int, int)> distance;
    double inner, outer;
  };
  // Equal distances are listed with an outer edge one pixel further out, as the change still gets
  // a pixel of width. The lines are measured as endless: the one from (0, 50) to (10, 50) acts on
  // all 160 columns.
  const Case cases[] = {
      {"round", [&](IplImage* d, EffectRegion* g) { return ApplyShiftApRound(r.state.get(), d, 80, 60, 15, 45, g); },
       [](int x, int y) { return std::hypot(x - 80.0, y - 60.0); }, 15, 45},
      {"equal radii: a hard edge",
       [&](IplImage* d, EffectRegion* g) { return ApplyShiftApRound(r.state.get(), d, 40, 30, 20, 20, g); },
       [](int x, int y) { return std::hypot(x - 40.0, y - 30.0); }, 20, 21},
      {"horizontal line measures vertically",
       [&](IplImage* d, EffectRegion* g) { return ApplyShiftApLine(r.state.get(), d, 0, 50, 10, 50, 8, 30, g); },
       [](int, int y) { return std::abs(y - 50.0); }, 8, 30},
      {"vertical line measures horizontally",
       [&](IplImage* d, EffectRegion* g) { return ApplyShiftApLine(r.state.get(), d, 90, 0, 90, 119, 8, 30, g); },
       [](int x, int) { return std::abs(x - 90.0); }, 8, 30},
      {"line at 45 degrees",
       [&](IplImage* d, EffectRegion* g) { return ApplyShiftApLine(r.state.get(), d, 0, 0, 100, 100, 10, 40, g); },
       [](int x, int y) { return std::abs(x - y) / std::sqrt(2.0); }, 10, 40},
      {"equal distances: a hard edge",
       [&](IplImage* d, EffectRegion* g) { return ApplyShiftApLine(r.state.get(), d, 0, 60, 159, 60, 12, 12, g); },
       [](int, int y) { return std::abs(y - 60.0); }, 12, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IplPtr dst = makeImage(kApertureW, kApertureH), withRegion = makeImage(kApertureW, kApertureH);
    EXPECT_EQ(c.render(dst.get(), nullptr), 0);
    // The margin of one pixel leaves out pixels on the edge itself. The count above 300 makes sure
    // that the condition picked enough pixels for the comparison to mean something.
    EXPECT_GT(
        testing::expectSameWhere(dst.get(), r.src.get(), [&](int x, int y) { return c.distance(x, y) < c.inner - 1; }),
        300);
    EXPECT_GT(
        testing::expectSameWhere(dst.get(), r.blur.get(), [&](int x, int y) { return c.distance(x, y) > c.outer + 1; }),
        300);
    // Between the edges the picture moves from sharp to blurred: less detail than the source.
    const double between = (c.inner + c.outer) / 2;
    int differing = 0;
    for (int y = 0; y < kApertureH; ++y)
      for (int x = 0; x < kApertureW; ++x)
        if (std::abs(c.distance(x, y) - between) < 1 && sampleAt(dst.get(), x, y, 1) != sampleAt(r.src.get(), x, y, 1))
          ++differing;
    EXPECT_GT(differing, 10);

    // An offset of (20, 10) and a doubled full size would move or scale the shape if they were
    // used, so equal bytes show that the coordinates are taken in the destination's own pixels.
    EffectRegion region{nullptr, 20, 10, 2 * kApertureW, 2 * kApertureH};
    EXPECT_EQ(c.render(withRegion.get(), &region), 0);
    EXPECT_EQ(rawBytes(withRegion.get()), rawBytes(dst.get())) << "the region plays no part";
  }
}

TEST(ApertureShift, CoincidentLinePointsGiveTheFullBlur) {
  Rendered r;
  IplPtr dst = makeImage(kApertureW, kApertureH);
  // Two equal points give no direction to measure across. The call still succeeds, and even the
  // pixels at (30, 30), within the inner distance of 5, are blurred.
  EXPECT_EQ(ApplyShiftApLine(r.state.get(), dst.get(), 30, 30, 30, 30, 5, 20, nullptr), 0);
  EXPECT_EQ(rawBytes(dst.get()), rawBytes(r.blur.get()));
}

TEST(ApertureShift, RefusesWhatDoesNotFit) {
  IplPtr src = testing::noisePicture(40, 30), aperture = ringAperture(16);
  IplPtr grey = makeImage(40, 30, IPL_DEPTH_8U, 1);
  EXPECT_EQ(doShiftApStart(nullptr, aperture.get(), 0.1f), nullptr);
  EXPECT_EQ(doShiftApStart(src.get(), nullptr, 0.1f), nullptr);
  EXPECT_EQ(doShiftApStart(grey.get(), aperture.get(), 0.1f), nullptr);
  EXPECT_EQ(doShiftApStart(src.get(), grey.get(), 0.1f), nullptr);
  doShiftApEnd(nullptr);

  auto state = testing::startAperture(src.get(), aperture.get(), 0.1f);
  IplPtr fits = makeImage(40, 30);
  // Each destination breaks one rule only: a column too many, a row too few, or a fourth channel.
  IplPtr wrong[] = {makeImage(41, 30), makeImage(40, 29), makeImage(40, 30, IPL_DEPTH_8U, 4)};
  for (IplPtr& dst : wrong) {
    const std::vector<std::uint8_t> before = rawBytes(dst.get());
    EXPECT_EQ(ApplyShiftApRound(state.get(), dst.get(), 20, 15, 5, 10, nullptr), -1);
    EXPECT_EQ(ApplyShiftApLine(state.get(), dst.get(), 0, 0, 40, 30, 5, 10, nullptr), -1);
    // No status is checked for this call, so the unchanged bytes are the evidence that it refused.
    ApplyShiftApBlur(state.get(), dst.get(), 0, nullptr);
    EXPECT_EQ(rawBytes(dst.get()), before);
  }
  // The destination fits here, which leaves the null state as the only reason to refuse.
  EXPECT_EQ(ApplyShiftApRound(nullptr, fits.get(), 20, 15, 5, 10, nullptr), -1);
  EXPECT_EQ(ApplyShiftApLine(nullptr, fits.get(), 0, 0, 40, 30, 5, 10, nullptr), -1);
  ApplyShiftApBlur(nullptr, fits.get(), 0, nullptr);
  EXPECT_EQ(ApplyShiftApRound(state.get(), nullptr, 20, 15, 5, 10, nullptr), -1);
}

}  // namespace
}  // namespace faldrex
