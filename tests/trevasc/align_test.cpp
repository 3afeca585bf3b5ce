/*
 * Drives AlignLDR with synthetic patterns and photographed exposures and checks its return value,
 * its printed trace and its output pixels. A test builds Planes, and align() wraps them in
 * LdrImage records that borrow the plane buffers, captures stdout around the call and returns
 * result, output and trace together. combination() then reads the final rotation and shift back
 * out of the trace. The expected shift is the opposite of the move made by shifted(), because it
 * describes how the moving image goes back onto the reference.
 */
#include "rotate_by_shear.h"
#include "support/capture_stdout.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using tarnwick::testing::CapturedStdout;
using tarnwick::testing::loadBracketSet;
using tarnwick::testing::makePlanes;
using tarnwick::testing::Planes;
using tarnwick::testing::toPlanes;

// The record points into the vectors of `p` and owns nothing, so `p` must outlive it and its
// planes must not be reallocated meanwhile.
LdrImage record(Planes& p) {
  return {p.width, p.height, 1.0f, p.plane[0].data(), p.plane[1].data(), p.plane[2].data()};
}

// `p` moved by (dx, dy), uncovered pixels 0.
Planes shifted(const Planes& p, int dx, int dy) {
  return makePlanes(p.width, p.height, [&](int x, int y, int c) {
    // The lookup runs from output to source: with dx = 3, output x = 5 reads source x = 2, while x
    // = 0 to 2 fall below zero and become 0.
    const int sx = x - dx;
    const int sy = y - dy;
    return sx >= 0 && sx < p.width && sy >= 0 && sy < p.height ? p.at(c, sx, sy) : 0;
  });
}

// Outcome of one align() call. `out` starts filled with 77, so a pixel that AlignLDR never wrote
// differs from an uncovered one, which is 0.
struct Alignment {
  int result;
  Planes out;
  std::string trace;
};

// The images are taken by value because AlignLDR gets pointers to mutable records; tests can pass
// one image as both ref and moving without sharing buffers.
Alignment align(Planes ref, Planes moving, int refineSteps = 0, int searchRotation = 0,
                LdrProgressFn progress = nullptr) {
  Alignment a{0, makePlanes(ref.width, ref.height, [](int, int, int) { return 77; }), {}};
  LdrImage refImage = record(ref);
  LdrImage movingImage = record(moving);
  LdrImage outImage = record(a.out);
  // The size starts at 0 so that the checks after the call prove AlignLDR filled it in, although
  // the buffers already have the reference size. The exposure is a marker that must come back as
  // it was.
  outImage.width = outImage.height = 0;
  outImage.exposure = 3.5f;
  // Capturing starts after the setup and ends before the checks, so the trace holds nothing but
  // what AlignLDR printed.
  CapturedStdout capture;
  a.result = AlignLDR(&refImage, &movingImage, &outImage, refineSteps, searchRotation, progress);
  a.trace = capture.finish();
  if (a.result == 0) {
    EXPECT_EQ(outImage.width, ref.width);
    EXPECT_EQ(outImage.height, ref.height);
  }
  EXPECT_EQ(outImage.exposure, 3.5f);
  return a;
}

// The transform printed last: rotation in degrees and shift.
struct Combination {
  double degrees = 0;
  int dx = 0;
  int dy = 0;
};

Combination combination(const std::string& trace) {
  const auto at = trace.rfind("Combination (r,x,y) is (");
  Combination c;
  EXPECT_NE(at, std::string::npos) << trace;
  // A missing or malformed line marks the test as failed but does not stop it. Fields that were
  // not read stay 0, which looks like "no movement", so the recorded failure is what tells the two
  // apart.
  if (at != std::string::npos)
    EXPECT_EQ(std::sscanf(trace.c_str() + at, "Combination (r,x,y) is (%lf, %d, %d)", &c.degrees, &c.dx, &c.dy), 3);
  return c;
}

// No rotation and no shift found: the output is the moving image.
void expectUnmoved(const Alignment& a, const Planes& moving) {
  // A failed ASSERT returns from this helper alone; the calling test carries on.
  ASSERT_EQ(a.result, 0);
  const Combination c = combination(a.trace);
  EXPECT_EQ(c.degrees, 0.0);
  EXPECT_EQ(c.dx, 0);
  EXPECT_EQ(c.dy, 0);
  EXPECT_EQ(a.out.plane, moving.plane);
}

// Blocks of levels with structure in both directions, well away from each other's exclusion band.
Planes blocks(int width, int height) {
  return makePlanes(width, height, [](int x, int y, int c) {
    // The cell is 0, 1 or 2, giving levels 40, 120 and 200 plus the channel number. For x = 5, y =
    // 4 the sum is 7 + 3 + 0 = 10, so the cell is 1 and channel 0 gets 120. The product term
    // breaks up the otherwise regular repetition.
    const int cell = (x / 5 * 7 + y / 4 * 3 + (x / 11) * (y / 9)) % 3;
    return 40 + 80 * cell + c;
  });
}

TEST(AlignLDR, ShiftOnlyFindsTheShiftAndFillsTheUncoveredColumns) {
  // 100 x 80 gives one pyramid reduction, enough to reach 3 pixels.
  const Planes ref = blocks(100, 80);
  const Alignment a = align(ref, shifted(ref, 3, 0));
  ASSERT_EQ(a.result, 0);
  EXPECT_EQ(a.trace,
            "\r\n  [0(w=100,h=80)]  Rotation=0.000000  X Shift=-3   Y Shift=0 (a,x,y)=(0.000000, -3, 0)"
            "\r\nOutput result ...\r\n"
            "\r\n\t\t Combination (r,x,y) is (0.000000, -3, 0)");
  // Moving pixel x + 3 holds reference pixel x, so columns 0 to 96 return exactly. Columns 97 to
  // 99 would need moving pixels beyond the right edge and must be 0, not the 77 of the prefill.
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < ref.height; ++y)
      for (int x = 0; x < ref.width; ++x)
        ASSERT_EQ(a.out.at(c, x, y), x < ref.width - 3 ? ref.at(c, x, y) : 0) << c << " " << x << "," << y;
}

TEST(AlignLDR, IdenticalImagesGiveNoShiftAndACopyInBothModes) {
  const Planes ref = blocks(300, 200);
  for (int searchRotation : {0, 1}) {
    expectUnmoved(align(ref, ref, 1, searchRotation), ref);
  }
}

TEST(AlignLDR, RotationModePrintsTheTestAndEveryPass) {
  const Planes ref = blocks(300, 200);
  const Alignment a = align(ref, ref, 1, 1);
  // Identical images: the rotation test's error is 0, so the rotation goes first; no rotation is
  // found, so pass 1 halves the step once and pass 2 ends the loop.
  EXPECT_EQ(a.trace.rfind("\r\n TestError Rotate=0, Shift=0  (w=165, h=110), so choose rotate alignment first mode!"
                          "\r\n  [0(w=300,h=200)]  Rotation=0.000000  X Shift=0   Y Shift=0"
                          "\r\n  [1(w=300,h=200,RSV=0.500000)]  Rotation=0.000000  X Shift=0   Y Shift=0"
                          " (a,x,y)=(0.000000, 0, 0)"
                          "\r\n  [2(w=300,h=200,RSV=0.250000)]  Rotation=0.000000  X Shift=0   Y Shift=0"
                          " (a,x,y)=(0.000000, 0, 0)"
                          "\r\n  [2(w=300,h=200)]  Rotation=0.000000  X Shift=0   Y Shift=0"
                          " (a,x,y)=(0.000000, 0, 0)"
                          "\r\nOutput result ...\r\n",
                          0),
            0u)
      << a.trace;
}

// The dark pattern has structure but nothing in common with ref, so a search that ran on it could
// settle on some shift. The zero transform and the unchanged output show that none was applied.
TEST(AlignLDR, DarkMovingImageIsNotMeasured) {
  const Planes ref = blocks(64, 64);
  const Planes dark = makePlanes(64, 64, [](int x, int y, int) { return (x * 3 + y) % 21; });  // mean 10
  for (int searchRotation : {0, 1}) {
    expectUnmoved(align(ref, dark, 0, searchRotation), dark);
  }
}

TEST(AlignLDR, ShiftTiesGoToTheFirstCandidate) {
  // Horizontal stripes: every horizontal shift matches (the uncovered column is excluded), so the
  // first candidate with the right vertical shift wins, dx = -1.
  const Planes ref = makePlanes(40, 40, [](int, int y, int) {
    const int phase = y % 10;
    return phase < 3 ? 50 : phase < 6 ? 100 : 200;
  });
  // With the same image on both sides (0, 0) is a perfect match too, so a result of -1 shows that
  // dx = -1 is tried earlier and that an equal error does not replace the best one. The period of
  // ten rows keeps small vertical shifts out of the tie.
  const Alignment a = align(ref, ref);
  const Combination c = combination(a.trace);
  EXPECT_EQ(c.dx, -1);
  EXPECT_EQ(c.dy, 0);
}

TEST(AlignLDR, ReportsProgressOnceAtTheEnd) {
  // A lambda converts to a plain function pointer only without captures, so the reports go to a
  // static vector. It is cleared because it outlives a single run of the test.
  static std::vector<int> reports;
  reports.clear();
  const Planes ref = blocks(40, 40);
  align(ref, ref, 0, 0, [](int percent, int a, int b, float c, float d, float e) {
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c + d + e, 0.0f);
    reports.push_back(percent);
    return 0;
  });
  EXPECT_EQ(reports, std::vector<int>{1});
}

TEST(AlignLDR, RejectsMissingImagesPlanesAndMismatchedSizes) {
  Planes ref = blocks(40, 30);
  Planes moving = blocks(40, 30);
  Planes out = makePlanes(40, 30, [](int, int, int) { return 77; });
  // The records below share the buffers of `out`, so comparing with this copy after each case
  // reveals a write made through any of them.
  const Planes untouched = out;
  const LdrImage r = record(ref);
  const LdrImage m = record(moving);
  const LdrImage o = record(out);
  struct Case {
    const char* what;
    LdrImage ref, moving, out;
    bool nullRef, nullMoving, nullOut;
  };
  // Returns a changed copy of the record, so the base records stay valid for the other cases.
  auto with = [](LdrImage image, auto change) {
    change(image);
    return image;
  };
  // The zero width and negative height cases change both inputs alike, so they cannot be refused
  // for a mismatch between the two.
  const Case cases[] = {
      {"null ref", r, m, o, true, false, false},
      {"null moving", r, m, o, false, true, false},
      {"null out", r, m, o, false, false, true},
      {"narrower moving", r, with(m, [](LdrImage& i) { i.width = 39; }), o, false, false, false},
      {"taller moving", r, with(m, [](LdrImage& i) { i.height = 31; }), o, false, false, false},
      {"zero width", with(r, [](LdrImage& i) { i.width = 0; }), with(m, [](LdrImage& i) { i.width = 0; }), o, false,
       false, false},
      {"negative height", with(r, [](LdrImage& i) { i.height = -3; }), with(m, [](LdrImage& i) { i.height = -3; }),
       o, false, false, false},
      {"null measured plane", with(r, [](LdrImage& i) { i.plane1 = nullptr; }), m, o, false, false, false},
      {"null moving plane", r, with(m, [](LdrImage& i) { i.plane2 = nullptr; }), o, false, false, false},
      {"null output plane", r, m, with(o, [](LdrImage& i) { i.plane0 = nullptr; }), false, false, false},
  };
  // Taken by value because AlignLDR needs pointers to mutable records, while the table is const.
  for (Case c : cases) {
    CapturedStdout capture;
    const int result = AlignLDR(c.nullRef ? nullptr : &c.ref, c.nullMoving ? nullptr : &c.moving,
                                c.nullOut ? nullptr : &c.out, 0, 1, nullptr);
    EXPECT_EQ(capture.finish(), "") << c.what;
    EXPECT_EQ(result, -1) << c.what;
    EXPECT_EQ(out.plane, untouched.plane) << c.what;
    EXPECT_EQ(c.out.width, 40) << c.what;
  }
}

// A real frame moved in the test: the darker exposure is ref, the brighter one moved is `moving`;
// the alignment must undo the move exactly.
TEST(AlignLDR, UndoesAShiftBetweenRealExposures) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = loadBracketSet("OldHouse", 0.5);
  const Planes darker = toPlanes(frames[0]);
  const Planes brighter = toPlanes(frames[1]);
  // The two moves have opposite signs on both axes, so pixels are lost at different edges.
  for (const auto& [dx, dy] : {std::pair{7, -4}, std::pair{-13, 9}}) {
    // Using each exposure once as the reference shows that the result does not depend on which
    // image is darker.
    for (const auto& [ref, source] : {std::pair{&darker, &brighter}, std::pair{&brighter, &darker}}) {
      // The pixel loops below start |dx| from the left edge and stop 2|dx| before the right one,
      // and likewise for rows. That range lies inside the covered area for either sign: dx = 7
      // needs x < width - 7, and dx = -13 needs x >= 13.
      const Alignment a = align(*ref, shifted(*source, dx, dy));
      const Combination c = combination(a.trace);
      EXPECT_EQ(c.dx, -dx);
      EXPECT_EQ(c.dy, -dy);
      // Where the moved frame still has pixels, the output is the unmoved frame.
      for (int y = std::abs(dy); y < ref->height - std::abs(dy) * 2; ++y)
        for (int x = std::abs(dx); x < ref->width - std::abs(dx) * 2; ++x)
          ASSERT_EQ(a.out.at(1, x, y), source->at(1, x, y)) << x << "," << y;
    }
  }
}

TEST(AlignLDR, FindsARotationWithinTheSearchStep) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = loadBracketSet("Flowers", 0.3);
  Planes ref = toPlanes(frames[0]);
  const Planes brighter = toPlanes(frames[1]);
  // The brighter frame turned by 1 degree about its centre, cut back to its size.
  Planes moving = brighter;
  for (int c = 0; c < 3; ++c) {
    const auto turned = trevasc::CRotateByShear().rotate(
        {brighter.plane[c].data(), brighter.width, brighter.height, brighter.width}, 1.0, 0);
    ASSERT_TRUE(turned);
    // The turned plane is larger than the frame. Dropping half of the surplus on either side keeps
    // the centre in place to within the half pixel lost by integer division.
    const int left = (turned.width() - moving.width) / 2;
    const int top = (turned.height() - moving.height) / 2;
    for (int y = 0; y < moving.height; ++y)
      for (int x = 0; x < moving.width; ++x) moving.at(c, x, y) = turned.row(y + top)[x + left];
  }
  const Alignment a = align(ref, moving, 1, 1);
  ASSERT_EQ(a.result, 0);
  const Combination c = combination(a.trace);
  // The found rotation undoes the turn, hence -1. The tolerances leave room for the finite
  // rotation step and for the rounded crop.
  EXPECT_NEAR(c.degrees, -1.0, 0.5) << a.trace;
  EXPECT_LE(std::abs(c.dx), 2) << a.trace;
  EXPECT_LE(std::abs(c.dy), 2) << a.trace;
}

}  // namespace

namespace {

TEST(AlignLDR, AnOutputDeclaredSmallerIsRefusedAndAHugeRefineCountEnds) {
  Planes ref = blocks(40, 30);
  Planes moving = blocks(40, 30);
  Planes small = makePlanes(20, 15, [](int, int, int) { return 77; });
  const Planes untouched = small;
  LdrImage r = record(ref), m = record(moving), o = record(small);
  CapturedStdout capture;
  // The buffers of `small` hold 300 values per plane and a 40 x 30 result needs 1200, so the call
  // has to fail before it writes. A declared size of 0 x 0, as align() passes, is accepted
  // instead.
  EXPECT_EQ(AlignLDR(&r, &m, &o, 0, 1, nullptr), -1);
  EXPECT_EQ(small.plane, untouched.plane);
  // Without a bound the refine loop would halve the rotation step for minutes.
  EXPECT_EQ(align(ref, moving, 2147483647, 1).result, 0);
}

}  // namespace
