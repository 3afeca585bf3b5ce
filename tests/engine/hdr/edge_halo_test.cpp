// Halos along high-contrast edges: beside a bright sky meeting dark ground, the local operators
// may lift or sink the tones next to the edge; the band where they do must stay narrow.
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

namespace {

using Zal::hdr::ToneMappingType;

constexpr int kWidth = 512, kHeight = 384, kEdge = 192;

// Sky 160 times brighter than the ground, both with a gentle texture so that their histograms
// are not single spikes.
cv::Mat skyOverGround() {
  cv::Mat hdr(kHeight, kWidth, CV_32FC3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float texture = 1.0f + 0.1f * std::sin(float(x) / 5.0f) * std::sin(float(y) / 7.0f);
      const float base = y < kEdge ? 8.0f : 0.05f;
      hdr.at<cv::Vec3f>(y, x) = cv::Vec3f(1.0f, 0.9f, 0.7f) * (base * texture);
    }
  return hdr;
}

// The mean grey level of each row over the middle half of the columns.
std::vector<double> rowProfile(const cv::Mat& picture) {
  cv::Mat grey;
  cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  std::vector<double> profile;
  for (int y = 0; y < grey.rows; ++y) profile.push_back(cv::mean(grey.row(y).colRange(kWidth / 4, 3 * kWidth / 4))[0]);
  return profile;
}

// How far from the edge, on the side `direction` points to, the rows still differ from the level
// 80 to 100 rows away by more than `tolerance` levels.
int haloWidth(const std::vector<double>& profile, int direction, double tolerance) {
  double plateau = 0.0;
  for (int d = 80; d < 100; ++d) plateau += profile[std::size_t(kEdge + direction * d - (direction < 0))] / 20.0;
  int width = 0;
  for (int d = 0; d < 80; ++d)
    if (std::abs(profile[std::size_t(kEdge + direction * d - (direction < 0))] - plateau) > tolerance) width = d + 1;
  return width;
}

// The widest halo each operator may draw today, above and below the edge. The block operator
// blends its blocks' maps over a short reach: its light band in the sky is countered and must stay
// within a few pixels (overdone, the counter would draw a dark band, which counts as well); its
// dark band in the ground is raised back to a thin rim (overdone, the raise would draw a light band
// there, or bleed into the sky). The envelope operator's coarse envelope reaches far further
// (about 30 levels over 70 pixels), which the engine flattens back down to a narrow band.
struct HaloLimit {
  ToneMappingType type;
  int sky;
  int ground;
};

constexpr HaloLimit kLimits[] = {{ToneMappingType::Balancer, 3, 6}, {ToneMappingType::Enhancer, 24, 8}};

TEST(EdgeHalo, LocalOperatorsKeepHalosNarrow) {
  const cv::Mat hdr = skyOverGround();
  for (const HaloLimit& limit : kLimits) {
    Zal::hdr::ToneMappingValues values;
    values.type = limit.type;
    const std::vector<double> profile = rowProfile(Zal::hdr::toneMap(hdr, values, nullptr));
    const int sky = haloWidth(profile, -1, 4.0), ground = haloWidth(profile, 1, 4.0);
    std::printf("type %d: sky %.1f ground %.1f, halo %d px above and %d px below\n", int(limit.type), profile[20],
                profile[kHeight - 20], sky, ground);
    // The edge itself must survive: sky and ground far apart.
    EXPECT_GT(profile[20] - profile[kHeight - 20], 120.0) << int(limit.type);
    EXPECT_LE(sky, limit.sky) << int(limit.type);
    EXPECT_LE(ground, limit.ground) << int(limit.type);
  }
}

}  // namespace
