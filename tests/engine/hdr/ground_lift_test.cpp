// The block operator's levels of dark ground beside a bright area are raised afterwards; a narrow
// dark thing in the bright area (a pole against the sky) is detail and keeps its level.
#include "ground_lift.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace {

constexpr int kGroundWidth = 400, kGroundHeight = 400, kGroundTop = 240;
constexpr int kPoleLeft = 100, kPoleWidth = 10;
constexpr double kScale = 0.25;
constexpr float kLevel = 100.0f;

// Sky 160 times brighter than the ground below row 240, and a pole as dark as the ground across it.
cv::Mat luminance() {
  cv::Mat lum(kGroundHeight, kGroundWidth, CV_32F, cv::Scalar(8.0f));
  lum.rowRange(kGroundTop, kGroundHeight).setTo(0.05f);
  lum.colRange(kPoleLeft, kPoleLeft + kPoleWidth).setTo(0.05f);
  return lum;
}

// One level everywhere, lifted as the block operator's levels of `luminance()` would be.
cv::Mat liftedLevels() {
  cv::Mat logs;
  cv::log(luminance(), logs);
  cv::resize(logs, logs, {}, kScale, kScale, cv::INTER_AREA);
  cv::Mat levels(kGroundHeight, kGroundWidth, CV_32F, cv::Scalar(kLevel));
  Zal::hdr::liftGround(levels.ptr<float>(), kGroundWidth, kGroundHeight, Zal::hdr::groundLiftOf(logs, kScale));
  return levels;
}

TEST(GroundLift, RaisesGroundBesideTheSkyOnly) {
  const cv::Mat levels = liftedLevels();
  const int x = 300;  // away from the pole
  // The ground just below the edge is raised, less so further down, and not at all far away.
  const float nearEdge = levels.at<float>(kGroundTop + 10, x), deeper = levels.at<float>(kGroundTop + 40, x);
  EXPECT_GT(nearEdge, kLevel * 1.05f);
  EXPECT_GT(nearEdge, deeper);
  EXPECT_NEAR(levels.at<float>(kGroundHeight - 5, x), kLevel, 1.0f);
  // The sky is left, right up to the edge, and so is the pole.
  for (int y = 0; y < kGroundTop; ++y) ASSERT_FLOAT_EQ(levels.at<float>(y, x), kLevel) << "sky row " << y;
  for (int y = 0; y < kGroundTop - 20; ++y)
    for (int px = kPoleLeft; px < kPoleLeft + kPoleWidth; ++px)
      ASSERT_NEAR(levels.at<float>(y, px), kLevel, 0.5f) << "pole at " << px << ", " << y;
}

TEST(GroundLift, NeverRaisesPastWhite) {
  cv::Mat logs;
  cv::log(luminance(), logs);
  cv::resize(logs, logs, {}, kScale, kScale, cv::INTER_AREA);
  cv::Mat levels(kGroundHeight, kGroundWidth, CV_32F, cv::Scalar(250.0f));
  levels.row(kGroundTop + 10).setTo(300.0f);  // outside the levels' range: left as it is
  Zal::hdr::liftGround(levels.ptr<float>(), kGroundWidth, kGroundHeight, Zal::hdr::groundLiftOf(logs, kScale));
  double top = 0.0;
  cv::minMaxLoc(levels.rowRange(kGroundTop + 11, kGroundTop + 30), nullptr, &top);
  EXPECT_EQ(top, 255.0);
  EXPECT_EQ(levels.at<float>(kGroundTop + 10, 300), 300.0f);
}

}  // namespace
