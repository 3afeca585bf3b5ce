// Halos along high-contrast edges: beside a bright sky meeting dark ground, the local operators
// may lift or sink the tones next to the edge; the band where they do must stay narrow.
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;

constexpr int kHaloWidth = 512, kHaloHeight = 384, kEdge = 192;

// Sky 160 times brighter than the ground, both with a gentle texture so that their histograms
// are not single spikes.
cv::Mat skyOverGround() {
  cv::Mat hdr(kHaloHeight, kHaloWidth, CV_32FC3);
  for (int y = 0; y < kHaloHeight; ++y)
    for (int x = 0; x < kHaloWidth; ++x) {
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
  for (int y = 0; y < grey.rows; ++y)
    profile.push_back(cv::mean(grey.row(y).colRange(kHaloWidth / 4, 3 * kHaloWidth / 4))[0]);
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
// weighs the maps of the blocks around a pixel by their likeness of its luminance, so that the
// ground's blocks draw no light band in the sky (a dark band would count as well); its dark band in
// the ground, where the blocks across the edge hold some of the ground's luminance too, is raised
// back to a thin rim (overdone, the raise would draw a light band there, or bleed into the sky).
// The envelope operator's coarse envelope reaches far further (about 30 levels over 70 pixels),
// which the engine flattens back down to a narrow band.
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
                profile[kHaloHeight - 20], sky, ground);
    // The edge itself must survive: sky and ground far apart.
    EXPECT_GT(profile[20] - profile[kHaloHeight - 20], 120.0) << int(limit.type);
    EXPECT_LE(sky, limit.sky) << int(limit.type);
    EXPECT_LE(ground, limit.ground) << int(limit.type);
  }
}

// OldHouse's roof line against its sky: the sky of each column down to its first pixel a quarter as
// bright as the clear sky's median (a strong edge in the merged radiance), over the columns where
// the roof meets open sky.
const cv::Rect kClearSky{10, 10, 230, 120};
constexpr int kFirstRoofColumn = 140, kLastRoofColumn = 860;

cv::Mat skyAboveRoof(const cv::Mat& hdr) {
  cv::Mat logs(hdr.size(), CV_32F);
  for (int y = 0; y < hdr.rows; ++y)
    for (int x = 0; x < hdr.cols; ++x) {
      const cv::Vec3f v = hdr.at<cv::Vec3f>(y, x);
      logs.at<float>(y, x) = std::log(std::max({v[0], v[1], v[2], 1e-9f}));
    }
  const cv::Mat clearLogs = logs(kClearSky);
  std::vector<float> clear(clearLogs.begin<float>(), clearLogs.end<float>());
  std::nth_element(clear.begin(), clear.begin() + std::ptrdiff_t(clear.size() / 2), clear.end());
  const float edge = clear[clear.size() / 2] - std::log(4.0f);
  cv::Mat sky(hdr.size(), CV_8U, cv::Scalar(0));
  for (int x = 0; x < hdr.cols; ++x)
    for (int y = 0; y < hdr.rows && logs.at<float>(y, x) >= edge; ++y) sky.at<std::uint8_t>(y, x) = 255;
  return sky;
}

// How much brighter (grey levels) the sky is within 6 pixels of the roof than 28 to 32 pixels away:
// the mean over strips 20 columns wide of the difference of the two bands' means.
double roofHalo(const cv::Mat& picture, const cv::Mat& sky) {
  cv::Mat grey, distance;
  cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  cv::distanceTransform(sky, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  double sum = 0.0;
  int strips = 0;
  for (int first = kFirstRoofColumn; first + 20 <= kLastRoofColumn; first += 20) {
    double near = 0.0, far = 0.0;
    int nearCount = 0, farCount = 0;
    for (int y = 0; y < picture.rows; ++y)
      for (int x = first; x < first + 20; ++x) {
        const float d = distance.at<float>(y, x);
        if (!sky.at<std::uint8_t>(y, x)) continue;
        const double level = grey.at<std::uint8_t>(y, x);
        if (d <= 6.0f) near += level, ++nearCount;
        if (d >= 28.0f && d <= 32.0f) far += level, ++farCount;
      }
    // Strips where the roof runs too close to the top have no far band.
    if (nearCount < 20 || farCount < 20) continue;
    sum += near / nearCount - far / farCount;
    ++strips;
  }
  return sum / strips;
}

}  // namespace

// The sky just above OldHouse's roof brightens by no more than 5 levels over its level 30 pixels
// away, as in the exposures (-4.8 to 1.4), with every method.
TEST(EdgeHalo, OldHouseSkyKeepsItsLevelAlongTheRoof) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const auto frames = tarnwick::testing::loadBracketSet("OldHouse");
  const cv::Mat hdr = Zal::hdr::mergeExposures({frames.begin(), frames.end()}, {},
                                               {.alignment = true, .antiGhost = false}, nullptr);
  const cv::Mat sky = skyAboveRoof(hdr);
  for (std::size_t k = 0; k < frames.size(); ++k)
    std::printf("exposure %zu: the sky beside the roof %+.2f levels\n", k + 1, roofHalo(frames[k], sky));
  // Under a sanitizer the block operator alone, whose blend once drew the band.
  const ToneMappingType types[] = {ToneMappingType::Balancer, ToneMappingType::None, ToneMappingType::Enhancer,
                                   ToneMappingType::Compressor};
  for (const ToneMappingType type : tarnwick::testing::sweep(types)) {
    Zal::hdr::ToneMappingValues values;
    values.type = type;
    const double halo = roofHalo(Zal::hdr::toneMap(hdr, values, nullptr), sky);
    std::printf("type %d: the sky beside the roof %+.2f levels\n", int(type), halo);
    EXPECT_LE(halo, 5.0) << int(type);
  }
}
