// Quality figures of tone-mapped pictures of the test photographs at their full size, measured as
// the project's quality script measures them against the middle exposure: clipping at each end,
// luminance entropy and the local detail kept where the middle exposure is darkest and brightest.
#include "support/each_pixel.h"
#include "support/photographs.h"
#include "support/test_images.h"
#include "zal_hdr/merge.h"
#include "zal_hdr/tone_mapping.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Zal::hdr::ToneMappingType;

struct Figures {
  double clippedHigh;  // percent of pixels with a channel at 254 or above
  double clippedLow;   // percent of pixels with every channel at 1 or below
  double entropy;      // bits of the luminance histogram
  double detailDark;   // mean local deviation where the middle exposure is in its darkest tenth
  double detailBright; // ... and in its brightest tenth
};

double percentile(const cv::Mat& grey, double q) {
  std::vector<float> values(grey.begin<float>(), grey.end<float>());
  const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

Figures measure(const cv::Mat& picture, const cv::Mat& middle) {
  cv::Mat f;
  picture.convertTo(f, CV_32FC3, 1.0 / 255.0);
  cv::Mat lum(f.size(), CV_32F);
  tarnwick::testing::eachPixel<cv::Vec3f>(f, [&](const cv::Vec3f& p, const int* at) {
    lum.at<float>(at[0], at[1]) = 0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2];
  });
  cv::Mat grey;
  cv::cvtColor(middle, grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  const double lo = percentile(grey, 0.1), hi = percentile(grey, 0.9);
  cv::Mat mean, square;
  cv::blur(lum, mean, {7, 7});
  cv::blur(lum.mul(lum), square, {7, 7});
  cv::Mat local;
  cv::sqrt(cv::max(square - mean.mul(mean), 0.0), local);

  Figures r{};
  long high = 0, low = 0;
  std::vector<double> histogram(256, 0.0);
  double dark = 0.0, bright = 0.0;
  long darkCount = 0, brightCount = 0;
  for (int y = 0; y < picture.rows; ++y)
    for (int x = 0; x < picture.cols; ++x) {
      const cv::Vec3b& p = picture.at<cv::Vec3b>(y, x);
      high += std::max({p[0], p[1], p[2]}) >= 254;
      low += std::max({p[0], p[1], p[2]}) <= 1;
      histogram[std::size_t(std::clamp(int(lum.at<float>(y, x) * 255.0f), 0, 255))] += 1.0;
      const float g = grey.at<float>(y, x);
      if (g <= lo) dark += local.at<float>(y, x), ++darkCount;
      if (g >= hi) bright += local.at<float>(y, x), ++brightCount;
    }
  const double n = double(picture.total());
  r.clippedHigh = 100.0 * double(high) / n;
  r.clippedLow = 100.0 * double(low) / n;
  for (double h : histogram)
    if (h > 0.0) r.entropy -= h / n * std::log2(h / n);
  r.detailDark = dark / double(std::max(1L, darkCount));
  r.detailBright = bright / double(std::max(1L, brightCount));
  return r;
}

// Compression blocks in the smooth bright parts (the brightest tenth of the middle exposure where
// the darkest exposure is flat): the mean luminance step across the 8x8 grid over the mean step
// elsewhere. The darkest exposures' skies measure 2.5 to 8; a picture that does not bring the
// blocks out stays near 1.
double blockiness(const cv::Mat& picture, const cv::Mat& middle, const cv::Mat& darkest) {
  cv::Mat grey, flat, mean, square, local;
  cv::cvtColor(middle, grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  const double hi = percentile(grey, 0.9);
  cv::cvtColor(darkest, flat, cv::COLOR_BGR2GRAY);
  flat.convertTo(flat, CV_32F);
  cv::blur(flat, mean, {9, 9});
  cv::blur(flat.mul(flat), square, {9, 9});
  cv::sqrt(cv::max(square - mean.mul(mean), 0.0), local);
  cv::Mat lum;
  cv::cvtColor(picture, lum, cv::COLOR_BGR2GRAY);
  lum.convertTo(lum, CV_32F);
  const auto smooth = [&](int y, int x) { return grey.at<float>(y, x) >= hi && local.at<float>(y, x) < 3.0f; };
  double border = 0.0, inner = 0.0;
  long borderCount = 0, innerCount = 0;
  for (int y = 1; y < lum.rows; ++y)
    for (int x = 1; x < lum.cols; ++x) {
      if (!smooth(y, x)) continue;
      for (const bool alongX : {true, false}) {
        const int py = alongX ? y : y - 1, px = alongX ? x - 1 : x;
        if (!smooth(py, px)) continue;
        const double step = std::abs(lum.at<float>(y, x) - lum.at<float>(py, px));
        if ((alongX ? x : y) % 8 == 0) border += step, ++borderCount;
        else inner += step, ++innerCount;
      }
    }
  return (border / double(std::max(1L, borderCount))) / std::max(1e-9, inner / double(std::max(1L, innerCount)));
}

}  // namespace

// The least each figure must reach per set and method. The goal is entropy 7.6, detail 0.035 in the
// darkest tenth and 0.006 in the brightest; where a picture does not reach it yet, its row holds
// what it reaches today, so that the figure cannot slip back unnoticed.
struct Floor {
  const char* set;
  ToneMappingType type;
  double entropy;
  double detailDark;
  double detailBright;
};

// Flowers' brightest tenth is a clear sky: part of its detail used to be the sources' compression
// blocks, which the merge now smooths, and for the envelope operator the broad halo it drew along
// the treeline, which the engine now flattens; its floors are what the smooth sky keeps. Where a
// picture goes beyond the goal, its row holds what it reaches.
constexpr Floor kFloors[] = {
    {"Flowers", ToneMappingType::Balancer, 7.6, 0.035, 0.0037},
    {"Flowers", ToneMappingType::Enhancer, 7.64, 0.07, 0.0036},
    {"OldHouse", ToneMappingType::Balancer, 7.6, 0.035, 0.006},
    {"OldHouse", ToneMappingType::Enhancer, 7.7, 0.045, 0.07},
    {"Rovinia", ToneMappingType::Balancer, 7.6, 0.035, 0.006},
    {"Rovinia", ToneMappingType::Enhancer, 7.68, 0.05, 0.012},
};

// Every set at its full size, merged as the engine merges a bracket (aligned, no anti-ghost), then
// tone-mapped at the default strengths by the two local operators: under 1 % clipped at each end,
// and no compression blocks brought out in smooth skies.
TEST(PictureFigures, LocalOperatorsKeepDetailWithoutClipping) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  for (const std::string& set : tarnwick::testing::kBracketSets) {
    const auto frames = tarnwick::testing::loadBracketSet(set);
    const cv::Mat hdr = Zal::hdr::mergeExposures({frames.begin(), frames.end()}, {{}, {}, {}},
                                                 {.alignment = true, .antiGhost = false}, nullptr);
    for (const Floor& floor : kFloors) {
      if (set != floor.set) continue;
      Zal::hdr::ToneMappingValues values;
      values.type = floor.type;
      const cv::Mat picture = Zal::hdr::toneMap(hdr, values, nullptr);
      const Figures f = measure(picture, frames[1]);
      const double blocks = blockiness(picture, frames[1], frames[0]);
      const std::string what = set + " type " + std::to_string(int(floor.type));
      std::printf("%-9s type %d  clipped %5.2f %% / %5.2f %%  entropy %.3f  detail %.4f / %.4f  blocks %.2f\n",
                  set.c_str(), int(floor.type), f.clippedHigh, f.clippedLow, f.entropy, f.detailDark, f.detailBright,
                  blocks);
      EXPECT_LT(f.clippedHigh, 1.0) << what;
      EXPECT_LT(f.clippedLow, 1.0) << what;
      EXPECT_GE(f.entropy, floor.entropy) << what;
      EXPECT_GE(f.detailDark, floor.detailDark) << what;
      EXPECT_GE(f.detailBright, floor.detailBright) << what;
      EXPECT_LT(blocks, 1.4) << what;
    }
  }
}
