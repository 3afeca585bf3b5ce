/*
 * Merges three bracketed frames into one scene of relative linear luminance and colour ratios for
 * the operator tests. Samples are linearised through a table, the exposure steps are estimated
 * from the frames themselves, and each channel becomes a weighted mean on the scale of the first
 * frame. The frames must come darkest first and share one size, since pixels are matched by
 * position.
 */
#include "hdr_scene.h"

#include "support/test_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ormwell_test {

namespace {

// Entries run from 0 to 1. Samples up to 10 take the linear branch, as 10 / 255 = 0.0392; from 11
// on the power applies.
std::array<float, 256> srgbToLinear() {
  std::array<float, 256> table;
  for (int z = 0; z < 256; ++z) {
    const double v = z / 255.0;
    table[z] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return table;
}

constexpr int kBlown = 250;

// Trusts mid-tones, barely trusts clipped or black samples (never zero, so every pixel has a value).
float hatWeight(int z) { return std::max(1e-3f, 1.0f - std::abs(2.0f * z / 255.0f - 1.0f)); }

// Median ratio of the brighter to the darker frame's linear green over pixels well exposed in both.
double exposureRatio(const cv::Mat& darker, const cv::Mat& brighter, const std::array<float, 256>& linear) {
  std::vector<double> ratios;
  for (int y = 0; y < darker.rows; ++y)
    for (int x = 0; x < darker.cols; ++x) {
      const int a = darker.at<cv::Vec3b>(y, x)[1];
      const int b = brighter.at<cv::Vec3b>(y, x)[1];
      // The lower limit also keeps the divisor above zero.
      if (a >= 20 && a <= 235 && b >= 20 && b <= 235) ratios.push_back(linear[b] / linear[a]);
    }
  if (ratios.empty()) return 4.0;  // two stops, the usual bracket step
  // Only the middle element needs its sorted place, so a full sort is avoided. With an even count
  // this picks the upper of the two middle values.
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  return ratios[ratios.size() / 2];
}

}  // namespace

HdrScene mergeBracketSet(const std::string& set, double megapixels) {
  const auto frames = tarnwick::testing::loadBracketSet(set, megapixels);
  const auto linear = srgbToLinear();
  const double middle = exposureRatio(frames[0], frames[1], linear);
  // Steps multiply up: two ratios of 4 give exposures 1, 4 and 16.
  const std::array<double, 3> exposure{1.0, middle, middle * exposureRatio(frames[1], frames[2], linear)};

  HdrScene scene;
  scene.width = frames[0].cols;
  scene.height = frames[0].rows;
  const std::size_t n = scene.pixels();
  scene.lum.resize(n);
  scene.ratio.resize(3 * n);
  scene.blown.resize(n);
  scene.lummax = 0.0f;
  scene.lmin = 1e30f;
  std::size_t j = 0;
  for (int y = 0; y < scene.height; ++y)
    for (int x = 0; x < scene.width; ++x, ++j) {
      std::array<float, 3> radiance{};
      for (int c = 0; c < 3; ++c) {
        double sum = 0.0, weights = 0.0;
        for (int k = 0; k < 3; ++k) {
          const int z = frames[k].at<cv::Vec3b>(y, x)[c];
          // Dividing by the exposure puts the frames on a common scale. A sample of 255 weighs
          // 0.001 against about 0.996 for 128, so a clipped frame hardly counts beside a well
          // exposed one.
          sum += hatWeight(z) * linear[z] / exposure[k];
          weights += hatWeight(z);
        }
        radiance[c] = float(sum / weights);
      }
      const float l = std::max({radiance[0], radiance[1], radiance[2]});
      scene.lum[j] = l;
      const cv::Vec3b darkest = frames[0].at<cv::Vec3b>(y, x);
      // Any channel near its top in the darkest frame marks the pixel, because no shorter exposure
      // can recover it.
      scene.blown[j] = std::max({darkest[0], darkest[1], darkest[2]}) >= kBlown;
      // Luminance is the largest channel, so ratios stay within 0 to 1 and that channel gets 1. A
      // black pixel gets zeros instead of 0/0.
      for (int c = 0; c < 3; ++c) scene.ratio[c * n + j] = l > 0.0f ? radiance[c] / l : 0.0f;
      scene.lummax = std::max(scene.lummax, l);
      scene.lmin = std::min(scene.lmin, l);
    }
  return scene;
}

}  // namespace ormwell_test
