// A real sunset whose sun is a near-white disc in the darkest exposure, clipped with its glow in
// the two brighter ones, through the merge (with alignment: the frames are not registered exactly)
// and every tone-mapping method. The sun comes out as the darkest exposure shows it, brightened
// with the rest of the picture: a white core at least as bright as its surroundings, a bright
// inner glow, and the glow's hue kept.
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;

const cv::Point2d kSunCentre{92.0, 230.0};
// The core: the pixels the darkest exposure records nearly white.
constexpr int kCoreSum = 700;
constexpr double kLeastCoreMedianGrey = 245.0;
constexpr double kLeastCoreGrey = 225.0;
// The inner glow's rings, and the least mean lightness (L*, 0..100) of each.
constexpr double kInnerRings[][2] = {{10.0, 20.0}, {20.0, 30.0}};
constexpr double kLeastInnerLightness = 93.0;
// The glow's rings are 10 pixels wide out to this radius, above the horizon; each keeps the
// darkest exposure's mean a* within this many units.
constexpr double kRingWidth = 10.0;
constexpr double kGlowRadius = 70.0;
constexpr int kHorizonRow = 260;
constexpr double kMostHueShift = 8.0;

struct SunFigures {
  double coreMedianGrey = 0.0;
  double coreLeastGrey = 0.0;
  std::vector<double> innerLightness;  // per inner ring
  std::vector<double> glowRedness;     // mean a* per glow ring
};

double distanceToSun(int x, int y) { return std::hypot(x - kSunCentre.x, y - kSunCentre.y); }

double ringMean(const cv::Mat& plane, double from, double to, int belowRow) {
  double sum = 0.0;
  int count = 0;
  for (int y = 0; y < std::min(plane.rows, belowRow); ++y)
    for (int x = 0; x < plane.cols; ++x) {
      const double r = distanceToSun(x, y);
      if (r < from || r >= to) continue;
      sum += plane.at<float>(y, x);
      ++count;
    }
  return count > 0 ? sum / count : 0.0;
}

SunFigures measureSun(const cv::Mat& picture, const cv::Mat& darkest) {
  SunFigures f;
  cv::Mat grey;
  cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  std::vector<double> core;
  for (int y = 0; y < darkest.rows; ++y)
    for (int x = 0; x < darkest.cols; ++x) {
      const cv::Vec3b d = darkest.at<cv::Vec3b>(y, x);
      if (d[0] + d[1] + d[2] >= kCoreSum) core.push_back(grey.at<std::uint8_t>(y, x));
    }
  std::sort(core.begin(), core.end());
  if (!core.empty()) {
    f.coreMedianGrey = core[core.size() / 2];
    f.coreLeastGrey = core.front();
  }
  cv::Mat unit, lab;
  picture.convertTo(unit, CV_32FC3, 1.0 / 255.0);
  cv::cvtColor(unit, lab, cv::COLOR_BGR2Lab);
  cv::Mat channels[3];
  cv::split(lab, channels);
  for (const auto& ring : kInnerRings) f.innerLightness.push_back(ringMean(channels[0], ring[0], ring[1], lab.rows));
  for (double r = 0.0; r < kGlowRadius; r += kRingWidth)
    f.glowRedness.push_back(ringMean(channels[1], r, r + kRingWidth, kHorizonRow));
  return f;
}

class SundownSun : public ::testing::Test {
 protected:
  // The frames are read and merged once, by the first test that runs.
  void SetUp() override {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    if (merged_) return;
    const auto loaded = tarnwick::testing::loadBracketSet("Sundown");
    merged_ = std::make_unique<Merged>();
    merged_->frames.assign(loaded.begin(), loaded.end());
    merged_->hdr = Zal::hdr::mergeExposures(merged_->frames, {}, {.alignment = true, .antiGhost = false}, nullptr);
  }
  static void TearDownTestSuite() { merged_.reset(); }

  static const cv::Mat& darkest() { return merged_->frames.front(); }
  // The figures of the merge tone-mapped by `type`.
  static SunFigures drawn(ToneMappingType type) {
    Zal::hdr::ToneMappingValues values;
    values.type = type;
    return measureSun(Zal::hdr::toneMap(merged_->hdr, values, nullptr), darkest());
  }
  static void expectWhiteCoreInBrightGlow(const SunFigures& f) {
    EXPECT_GE(f.coreMedianGrey, kLeastCoreMedianGrey);
    EXPECT_GE(f.coreLeastGrey, kLeastCoreGrey);
    for (std::size_t i = 0; i < f.innerLightness.size(); ++i)
      EXPECT_GE(f.innerLightness[i], kLeastInnerLightness) << "ring " << kInnerRings[i][0];
  }

  struct Merged {
    std::vector<cv::Mat> frames;  // darkest first
    cv::Mat hdr;                  // merged with alignment
  };
  static inline std::unique_ptr<Merged> merged_;
};

// Every method keeps each ring of the glow in the darkest exposure's hue: the colour rebuilt in
// the clipped part comes from the nearly clipped glow next to it, not from the deeper orange
// further out, so no ring turns redder than the exposure shows it.
TEST_F(SundownSun, EveryMethodKeepsTheGlowInTheExposuresHue) {
  const SunFigures exposed = measureSun(darkest(), darkest());
  const ToneMappingType types[] = {ToneMappingType::None, ToneMappingType::Balancer, ToneMappingType::Enhancer,
                                   ToneMappingType::Compressor};
  for (const ToneMappingType type : tarnwick::testing::sweep(types, 2)) {
    const SunFigures f = drawn(type);
    for (std::size_t i = 0; i < f.glowRedness.size(); ++i)
      EXPECT_NEAR(f.glowRedness[i], exposed.glowRedness[i], kMostHueShift)
          << "type " << int(type) << " ring " << kRingWidth * double(i);
  }
}

// The global mapping draws the sun as the darkest exposure shows it: its core nearly white and no
// part of it grey, the glow next to it bright.
TEST_F(SundownSun, TheGlobalMappingDrawsAWhiteCoreInABrightGlow) { expectWhiteCoreInBrightGlow(drawn(ToneMappingType::None)); }

// The local operators do too: the sun's core rebuilt brighter than its glow takes none of the top
// levels from the glow, which the exposures show nearly white.
TEST_F(SundownSun, LocalOperatorsDrawAWhiteCoreInABrightGlow) {
  for (const ToneMappingType type : {ToneMappingType::Balancer, ToneMappingType::Enhancer, ToneMappingType::Compressor}) {
    SCOPED_TRACE(::testing::Message() << "type " << int(type));
    expectWhiteCoreInBrightGlow(drawn(type));
  }
}

}  // namespace
