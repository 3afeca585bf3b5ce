// Smoothing of block borders in merged images: small steps on the 8x8 grid between flat sides are
// spread out, edges and texture stay exactly as they were, and pictures without a grid are left.
#include "deblocking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Zal::hdr::blockGridPhase;
using Zal::hdr::smoothBlockBorders;

constexpr int kBlockedSide = 96;

// A sky quantised the way a compressed source decodes it: each 8x8 block flat, its neighbours one
// step (about one 8-bit level of a bright value, 1.2 %) apart, the grid starting at `phase`. With
// `inBlock`, a block's gentle slope is quantised as well: it steps three and five samples past
// its border too, by half the step left at the border.
cv::Mat blockySky(int phase, bool inBlock = false) {
  cv::Mat hdr(kBlockedSide, kBlockedSide, CV_32FC3);
  const auto along = [&](int i) {
    const int within = (i + 8 - phase) % 8;
    return 4 * ((i + 8 - phase) / 8) + (inBlock ? int(within >= 3) + int(within >= 5) : 0);
  };
  for (int y = 0; y < kBlockedSide; ++y)
    for (int x = 0; x < kBlockedSide; ++x) {
      const float steps = float(along(x) + along(y)) / 4.0f;
      const float v = 0.5f * std::exp(0.012f * steps);
      hdr.at<cv::Vec3f>(y, x) = {v, 0.9f * v, 0.8f * v};
    }
  return hdr;
}

// The largest step in the green channel's logarithm between horizontal neighbours at x = b mod 8
// (`onGrid`) or elsewhere, over the middle of the picture.
double largestStep(const cv::Mat& hdr, int phase, bool onGrid) {
  double largest = 0.0;
  for (int y = 8; y < kBlockedSide - 8; ++y)
    for (int x = 8; x < kBlockedSide - 8; ++x)
      if ((x % 8 == phase % 8) == onGrid)
        largest = std::max(largest, double(std::abs(std::log(hdr.at<cv::Vec3f>(y, x)[1]) -
                                                   std::log(hdr.at<cv::Vec3f>(y, x - 1)[1]))));
  return largest;
}

// The grid's steps, and with them those a block's quantised slope leaves inside it, become ramps.
TEST(Deblocking, FindsTheGridAndSpreadsItsStepsIntoARamp) {
  for (const bool inBlock : {false, true})
    for (int phase : {0, 3, 7}) {
      cv::Mat hdr = blockySky(phase, inBlock);
      EXPECT_EQ(blockGridPhase(hdr, true), phase);
      EXPECT_EQ(blockGridPhase(hdr, false), phase);
      const cv::Scalar before = cv::mean(hdr);
      smoothBlockBorders(hdr);
      // A step of 0.012 becomes six of 0.002; inside the blocks the ramp takes over the slope.
      const std::string what = "phase " + std::to_string(phase) + (inBlock ? " with steps inside" : "");
      EXPECT_LT(largestStep(hdr, phase, true), 0.004) << what;
      // Inside, the block's own share of the slope (0.0015 a sample) and a little of the ramps around.
      for (const int inside : {3, 5})
        EXPECT_LT(largestStep(hdr, phase + inside, true), 0.0025) << what << " " << inside;
      EXPECT_LT(largestStep(hdr, phase, false), 0.004) << what;
      const cv::Scalar after = cv::mean(hdr);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(after[c], before[c], 1e-3 * before[c]) << what;
    }
}

// What must stay untouched even when it lies on the grid of a blocky sky.
TEST(Deblocking, LeavesEdgesTextureAndGridlessPicturesAlone) {
  struct Case {
    const char* what;
    float step;     // the step at the border x = 48, as a factor
    float texture;  // alternate samples on the left side moved by this factor
  };
  const Case cases[] = {{"a real edge of 30 %", 1.3f, 1.0f}, {"a dark edge of -40 %", 0.6f, 1.0f},
                        {"a small step beside texture", 1.03f, 1.05f}};
  for (const Case& c : cases) {
    cv::Mat hdr = blockySky(0);
    for (int y = 0; y < kBlockedSide; ++y)
      for (int x = 32; x < 64; ++x) {
        cv::Vec3f& p = hdr.at<cv::Vec3f>(y, x);
        p = cv::Vec3f(0.5f, 0.45f, 0.4f) * (x >= 48 ? c.step : (x % 2 ? c.texture : 1.0f));
      }
    const cv::Mat before = hdr.clone();
    smoothBlockBorders(hdr);
    for (int y = 0; y < kBlockedSide; ++y)
      for (int x = 45; x < 51; ++x) ASSERT_EQ(hdr.at<cv::Vec3f>(y, x), before.at<cv::Vec3f>(y, x)) << c.what;
  }

  // A smooth gradient has no grid: nothing is found and nothing changes.
  cv::Mat ramp(kBlockedSide, kBlockedSide, CV_32FC3);
  for (int y = 0; y < kBlockedSide; ++y)
    for (int x = 0; x < kBlockedSide; ++x) ramp.at<cv::Vec3f>(y, x) = cv::Vec3f::all(0.2f + 0.004f * float(x + y));
  EXPECT_EQ(blockGridPhase(ramp, true), -1);
  const cv::Mat before = ramp.clone();
  smoothBlockBorders(ramp);
  EXPECT_EQ(cv::norm(ramp, before, cv::NORM_INF), 0.0);
}

}  // namespace
