/*
 * Checks the fixed-point matrix of a frame transform, where 32768 stands for 1. The matrix leads
 * from output back to source, so scaling up makes its entries smaller and a shift enters with its
 * sign reversed. Each call works on the matrix the earlier calls left, so their order matters.
 */
#include "faldrex/faldrex.h"
#include "handles.h"
#include "pt/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace faldrex {
namespace {

using testing::TransformPtr;

std::tuple<int, int, int, int, int, int> matrix(const Transform& t) { return {t.a, t.b, t.tx, t.c, t.d, t.ty}; }

TEST(FrameTransform, NewHoldsTheRectangleAndTheIdentity) {
  TransformPtr t(ptNewTransform(3, 4, 640, 480));
  EXPECT_EQ(std::make_tuple(t->x, t->y, t->width, t->height), std::make_tuple(3, 4, 640, 480));
  EXPECT_EQ(matrix(*t), std::make_tuple(32768, 0, 0, 0, 32768, 0));
}

TEST(FrameTransform, ScaleShiftAndRotateVectors) {
  TransformPtr two(ptNewTransform(0, 0, 10, 10)), three(ptNewTransform(0, 0, 10, 10));
  ptTransformScale(two.get(), 2, 2);
  ptTransformScale(three.get(), 3, 3);
  EXPECT_EQ(matrix(*two), std::make_tuple(16384, 0, 0, 0, 16384, 0));
  // 32768 / 3 = 10922.67, and the fraction is dropped.
  EXPECT_EQ(matrix(*three), std::make_tuple(10922, 0, 0, 0, 10922, 0));

  TransformPtr shifted(ptNewTransform(0, 0, 10, 10));
  ptTransformShift(shifted.get(), 10, 0);
  EXPECT_EQ(shifted->tx, -10 * 32768);
  ptTransformShift(two.get(), 0, 4);  // after a scale the step is in output pixels
  EXPECT_EQ(two->ty, -4 * 16384);

  TransformPtr quarter(ptNewTransform(0, 0, 10, 10));
  ptTransformRotate(quarter.get(), float(M_PI / 2));
  EXPECT_EQ(matrix(*quarter), std::make_tuple(0, 32768, 0, -32768, 0, 0));

  TransformPtr back(ptNewTransform(0, 0, 10, 10));
  ptTransformRotate(back.get(), 0.3f);
  ptTransformRotate(back.get(), -0.3f);
  // There and back does not restore 32768 exactly: the integer entries lose fractions at each
  // turn, here one unit in total.
  EXPECT_EQ(matrix(*back), std::make_tuple(32767, 0, 0, 0, 32767, 0));
}

TEST(FrameTransform, ZeroAndNonFiniteArgumentsAreIgnored) {
  // One transform takes all the refused calls, so a single check afterwards shows that none of
  // them changed it, not even through its valid second argument.
  TransformPtr t(ptNewTransform(0, 0, 10, 10));
  ptTransformScale(t.get(), 0, 2);
  ptTransformScale(t.get(), NAN, 1);
  ptTransformScale(t.get(), 1, INFINITY);
  ptTransformShift(t.get(), NAN, 0);
  ptTransformRotate(t.get(), INFINITY);
  EXPECT_EQ(matrix(*t), std::make_tuple(32768, 0, 0, 0, 32768, 0));
  ptTransformScale(t.get(), 1e-9f, 1e-9f);  // saturates instead of wrapping
  // 32768 / 1e-9 is about 3.3e13, far beyond an int, so the entry stops at the largest one.
  EXPECT_EQ(t->a, 2147483647);
  ptTransformScale(nullptr, 2, 2);
}

}  // namespace
}  // namespace faldrex
