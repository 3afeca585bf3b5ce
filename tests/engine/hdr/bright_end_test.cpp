// A local operator's picture whose brightest light (by radiance) it drew short of white gets its top
// levels lifted until that light is near white, as far as the picture's clipping allows; a picture
// whose light is white already keeps every level.
#include "bright_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Zal::hdr::WhiteLift;

constexpr int kSide = 100;
constexpr float kLight = 10.0f;  // radiance of the light; the rest of the scene is darker

// A scene of `side` x `side` pixels: a dark-to-bright ramp of radiance and levels (0..`rampTop`) on
// the rows below `lightRows`, and a light on the rows above it, drawn at `lightLevel`. Its pixels
// are warm: red the brightest channel, blue at half of it. The levels come as a picture, and as the
// plane of levels an operator writes before its colour transform.
struct Scene {
  cv::Mat picture;
  cv::Mat levels;
  cv::Mat hdr;
};

Scene scene(int lightRows, int lightLevel, int rampTop) {
  Scene s{cv::Mat(kSide, kSide, CV_8UC3), cv::Mat(kSide, kSide, CV_32F), cv::Mat(kSide, kSide, CV_32FC3)};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool light = y < lightRows;
      const int i = (y - lightRows) * kSide + x, n = (kSide - lightRows) * kSide;
      const int level = light ? lightLevel : rampTop * i / std::max(n - 1, 1);
      const float radiance = light ? kLight : kLight / 2.0f * float(i) / float(n);
      s.picture.at<cv::Vec3b>(y, x) = {std::uint8_t(level / 2), std::uint8_t(level * 3 / 4), std::uint8_t(level)};
      s.levels.at<float>(y, x) = float(level);
      s.hdr.at<cv::Vec3f>(y, x) = {radiance / 2.0f, radiance * 0.75f, radiance};
    }
  return s;
}

// The byte a level becomes.
int byteOf(const cv::Mat& levels, int y, int x) { return int(std::lround(levels.at<float>(y, x))); }

double clippedShare(const cv::Mat& levels) {
  int clipped = 0;
  for (int y = 0; y < levels.rows; ++y)
    for (int x = 0; x < levels.cols; ++x) clipped += byteOf(levels, y, x) >= 254;
  return double(clipped) / double(levels.total());
}

// The scene's levels lifted, on a copy, by the lift found from its picture or from its levels.
cv::Mat lifted(const Scene& s, bool fromPicture = false) {
  cv::Mat levels = s.levels.clone();
  Zal::hdr::liftLevels(levels, Zal::hdr::whiteLiftOf(fromPicture ? s.picture : s.levels, s.hdr, kLight));
  return levels;
}

// The curve takes its level to its target, keeps white and the order of the levels, and leaves the
// levels far below alone.
TEST(BrightEnd, TheLiftIsAMonotonicCurveThatKeepsWhite) {
  const WhiteLift lift(230.0f, 250.0f);
  EXPECT_FLOAT_EQ(lift(230.0f), 250.0f);
  EXPECT_FLOAT_EQ(lift(255.0f), 255.0f);
  EXPECT_FLOAT_EQ(lift(50.0f), 50.0f);
  for (int v = 1; v < 256; ++v) EXPECT_GE(lift(float(v)), lift(float(v - 1)) + 0.05f) << v;
  EXPECT_FLOAT_EQ(WhiteLift()(123.0f), 123.0f);
}

// A light on a twentieth of the picture drawn at 232 comes out near white; the dark end of the
// picture is left as it was, and next to nothing clips. A picture and its plane of levels give the
// same lift.
TEST(BrightEnd, ALightDrawnGreyReachesNearWhite) {
  const Scene before = scene(5, 232, 220);
  const cv::Mat after = lifted(before);
  EXPECT_GE(byteOf(after, 0, 0), 250);
  EXPECT_EQ(byteOf(after, kSide - 50, 0), byteOf(before.levels, kSide - 50, 0));
  EXPECT_GT(byteOf(after, kSide - 1, kSide - 1), byteOf(before.levels, kSide - 1, kSide - 1));
  EXPECT_LE(clippedShare(after), 0.005);
  EXPECT_EQ(cv::norm(lifted(before, true), after, cv::NORM_INF), 0.0);
}

// The lift stops where more of the picture would clip: here the brightest part of the ramp, drawn
// just below the light, would be pushed into white with it.
TEST(BrightEnd, TheLiftStopsBeforeThePictureClips) {
  const cv::Mat after = lifted(scene(2, 240, 250));
  EXPECT_GT(byteOf(after, 0, 0), 240);
  EXPECT_LE(clippedShare(after), 0.005);
}

// A light drawn white already, and a light the operator drew far below white on purpose (a
// correction of the top end is no redraw of the picture), are lifted by little or nothing.
TEST(BrightEnd, ALightNearWhiteOrFarBelowItIsLiftedLittle) {
  const Scene white = scene(5, 253, 220);
  EXPECT_EQ(cv::norm(lifted(white), white.levels, cv::NORM_INF), 0.0);
  const Scene dim = scene(5, 150, 140);
  EXPECT_LE(byteOf(lifted(dim), 0, 0), 150 + 24);
}

}  // namespace
