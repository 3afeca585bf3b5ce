// Halos of a local operator taken out after it: the edge-preserving base keeps a skyline's step
// sharp while it smooths texture, and the broad rise or fall an operator draws beside that step is
// flattened to a narrow band without losing the step or the pixels' colours.
#include "edge_preserving_base.h"
#include "halo_flattening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Zal::hdr::guidedBase;
using Zal::hdr::HaloFlattening;

constexpr int kSide = 320, kEdge = 160;
constexpr float kSkyLog = 2.08f, kGroundLog = -3.0f;  // a sky 160 times brighter than the ground

// The texture both sides carry: a few percent of luminance, as foliage or a cloudy sky.
float texture(int x, int y) { return 0.05f * std::sin(float(x) / 3.0f) * std::sin(float(y) / 4.0f); }

// The whole step at once, with scratch memory of its own.
void flattenHalos(cv::Mat& picture, const cv::Mat& logLuminance) {
  std::vector<float> scratch(HaloFlattening::scratchFloats(logLuminance.size()));
  HaloFlattening(logLuminance, scratch.data()).apply(picture);
}

// Natural-log luminance: sky above row kEdge, ground below.
cv::Mat skylineLog() {
  cv::Mat logL(kSide, kSide, CV_32F);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) logL.at<float>(y, x) = (y < kEdge ? kSkyLog : kGroundLog) + texture(x, y);
  return logL;
}

TEST(GuidedBase, KeepsTheStepSharpAndSmoothsTexture) {
  const cv::Mat logL = skylineLog();
  for (int radius : {8, 16, 40}) {
    const cv::Mat base = guidedBase(logL, logL, radius, 0.1f);
    double textureLeft = 0.0;
    for (int x = 100; x < 220; ++x) textureLeft = std::max(textureLeft, double(std::abs(base.at<float>(60, x) - kSkyLog)));
    // The texture (amplitude 0.05) mostly goes; the step stays where it is, not spread over the radius.
    EXPECT_LT(textureLeft, 0.02) << "radius " << radius;
    EXPECT_NEAR(base.at<float>(kEdge - 2, kSide / 2), kSkyLog, 0.3) << "radius " << radius;
    EXPECT_NEAR(base.at<float>(kEdge + 1, kSide / 2), kGroundLog, 0.3) << "radius " << radius;
  }
}

// An operator's picture of the skyline: the sky at level 190 and the ground at 40, with its texture,
// plus a halo of `lift` levels at the edge that fades over `reach` rows on the side it is drawn.
cv::Mat haloedPicture(float lift, float reach, bool onSky) {
  cv::Mat picture(kSide, kSide, CV_8UC3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool sky = y < kEdge;
      const float distance = float(sky ? kEdge - 1 - y : y - kEdge);
      float level = (sky ? 190.0f : 40.0f) * (1.0f + texture(x, y));
      if (sky == onSky) level += lift * std::exp(-distance / reach);
      // Blue sky and brown ground, in OpenCV's channel order.
      const cv::Vec3f colour = sky ? cv::Vec3f(1.0f, 0.85f, 0.7f) : cv::Vec3f(0.5f, 0.75f, 1.0f);
      for (int c = 0; c < 3; ++c) picture.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<std::uint8_t>(level * colour[c]);
    }
  return picture;
}

double rowMean(const cv::Mat& picture, int y) {
  double sum = 0.0;
  for (int x = 0; x < kSide; ++x) {
    const cv::Vec3b& p = picture.at<cv::Vec3b>(y, x);
    sum += std::max({p[0], p[1], p[2]});
  }
  return sum / kSide;
}

// Rows from the edge, on one side, still more than 4 levels from that side's level 100 to 120
// rows away. The flattening works at scales above 8 to 16 pixels here; a dozen rows is its band.
int haloWidth(const cv::Mat& picture, bool onSky) {
  const int direction = onSky ? -1 : 1, first = onSky ? kEdge - 1 : kEdge;
  double plateau = 0.0;
  for (int d = 100; d < 120; ++d) plateau += rowMean(picture, first + direction * d) / 20.0;
  int width = 0;
  for (int d = 0; d < 100; ++d)
    if (std::abs(rowMean(picture, first + direction * d) - plateau) > 4.0) width = d + 1;
  return width;
}

TEST(HaloFlattening, NarrowsBroadHalosOnEitherSide) {
  struct Case {
    const char* what;
    float lift, reach;
    bool onSky;
  };
  const Case cases[] = {
      {"sky lifted beside the ground", 40.0f, 30.0f, true},
      {"sky lifted far out", 30.0f, 70.0f, true},
      {"ground sunk beside the sky", -30.0f, 30.0f, false},
      {"ground sunk far out", -25.0f, 60.0f, false},
  };
  const cv::Mat logL = skylineLog();
  for (const Case& c : cases) {
    cv::Mat picture = haloedPicture(c.lift, c.reach, c.onSky);
    const int before = haloWidth(picture, c.onSky);
    flattenHalos(picture, logL);
    const int after = haloWidth(picture, c.onSky);
    std::printf("%s: halo %d rows before, %d after\n", c.what, before, after);
    EXPECT_GT(before, 30) << c.what;
    EXPECT_LE(after, 12) << c.what;
    // The skyline itself stays a strong edge.
    EXPECT_GT(rowMean(picture, 60) - rowMean(picture, kSide - 60), 100.0) << c.what;
  }
}

TEST(HaloFlattening, KeepsEachPixelsColour) {
  cv::Mat picture = haloedPicture(40.0f, 30.0f, true);
  flattenHalos(picture, skylineLog());
  for (const cv::Point at : {cv::Point(40, 20), cv::Point(200, kEdge - 3), cv::Point(100, kSide - 20)}) {
    const cv::Vec3b p = picture.at<cv::Vec3b>(at);
    const bool sky = at.y < kEdge;
    // Rounded bytes: the ratios within about one level of the brightest channel.
    const double top = std::max({p[0], p[1], p[2]});
    EXPECT_NEAR(p[1] / top, sky ? 0.85 : 0.75, 1.5 / top) << at;
    EXPECT_NEAR((sky ? p[2] : p[0]) / top, sky ? 0.7 : 0.5, 1.5 / top) << at;
  }
}

}  // namespace
