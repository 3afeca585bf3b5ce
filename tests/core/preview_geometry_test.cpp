/*
 * Checks the arithmetic that turns a zoomed, rotated region into an integer preview frame.
 * previewFrame divides the region by the zoom, turns its corner with the cut picture, then scales
 * and truncates. The two smaller functions are tested on their limits: sides below one pixel, NaN
 * and values outside int.
 */
#include "preview_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Zal::previewFrame;
using Zal::previewSide;
using Zal::truncatedToInt;

TEST(PreviewGeometry, FrameOfARegionAtZoomTwoInTheUnturnedPicture) {
  EXPECT_EQ(previewFrame(QRectF(100, 50, 400, 300), 2.0, 1.0, 0, QSize(1600, 1200)), QRect(50, 25, 1600, 1200));
}

TEST(PreviewGeometry, TurnedFramesUseTheCutPictureTurnedAlike) {
  // Region (10, 5, 30, 20) after the zoom, in a 120 x 80 cut picture.
  struct Case {
    int rotation;
    QRect frame;
  };
  // Angles are not normalised: -90 and 360 get the frame of 0, not that of 270.
  const Case cases[] = {
      {0, QRect(10, 5, 120, 80)},   {90, QRect(5, 80, 80, 120)}, {180, QRect(80, 55, 120, 80)},
      {270, QRect(55, 10, 80, 120)}, {-90, QRect(10, 5, 120, 80)}, {360, QRect(10, 5, 120, 80)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(previewFrame(QRectF(20, 10, 60, 40), 2.0, 1.0, c.rotation, QSize(120, 80)), c.frame) << c.rotation;
}

TEST(PreviewGeometry, ScaleAppliesAfterTheTurnAndTruncatesTowardZero) {
  EXPECT_EQ(previewFrame(QRectF(20, 10, 60, 40), 2.0, 0.25, 90, QSize(120, 80)), QRect(1, 20, 20, 30));
  // A region reaching past the picture gives a negative corner, truncated toward zero.
  EXPECT_EQ(previewFrame(QRectF(230, 10, 60, 40), 2.0, 0.5, 180, QSize(120, 80)).left(), -12);
}

TEST(PreviewGeometry, SidesBelowOnePixelBecomeTwo) {
  EXPECT_EQ(previewSide(0), 2);
  EXPECT_EQ(previewSide(-5), 2);
  EXPECT_EQ(previewSide(0.99), 2);
  EXPECT_EQ(previewSide(std::nan("")), 2);
  EXPECT_EQ(previewSide(1), 1);
  EXPECT_EQ(previewSide(1.9), 1);
  EXPECT_EQ(previewSide(800.5), 800);
}

TEST(PreviewGeometry, TruncationSaturatesOutsideTheIntRange) {
  // A plain cast of such values to int is undefined, so each needs a defined result.
  constexpr int highest = std::numeric_limits<int>::max(), lowest = std::numeric_limits<int>::min();
  EXPECT_EQ(truncatedToInt(-2.7), -2);
  EXPECT_EQ(truncatedToInt(1e300), highest);
  EXPECT_EQ(truncatedToInt(std::numeric_limits<double>::infinity()), highest);
  EXPECT_EQ(truncatedToInt(-std::numeric_limits<double>::infinity()), lowest);
  EXPECT_EQ(truncatedToInt(std::nan("")), 0);
}

}  // namespace
