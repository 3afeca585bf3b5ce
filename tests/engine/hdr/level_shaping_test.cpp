// The global shaping of the block operator's levels: monotonic, ends kept, empty tones filled,
// every band stretched and squeezed within its limits.
#include "level_shaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Zal::hdr::LevelShaping;
using Zal::hdr::shapeLevels;

double entropyOf(const std::vector<float>& levels) {
  std::vector<double> h(256, 0.0);
  for (float v : levels) h[std::size_t(std::clamp(int(v), 0, 255))] += 1.0;
  double bits = 0.0;
  for (double c : h)
    if (c > 0.0) bits -= c / double(levels.size()) * std::log2(c / double(levels.size()));
  return bits;
}

TEST(LevelShaping, FillsTheEmptyBandBetweenTwoCrowdedOnes) {
  // A garden crowded in 40..70 and a sky in 180..200, nothing between; a few deep shadows.
  std::vector<float> levels;
  for (int k = 0; k < 30000; ++k) levels.push_back(40.0f + 30.0f * float(k % 1000) / 1000.0f);
  for (int k = 0; k < 20000; ++k) levels.push_back(180.0f + 20.0f * float(k % 1000) / 1000.0f);
  for (int k = 0; k < 200; ++k) levels.push_back(2.0f + 0.01f * float(k));
  levels.push_back(0.0f);
  levels.push_back(255.0f);
  levels.push_back(std::nextafter(255.0f, 0.0f));  // its bin position rounds up to the top edge
  levels.push_back(-3.0f);  // outside the range: left as it is
  std::vector<float> shaped = levels;
  const LevelShaping shaping{0.6f, 3.0f, 0.5f};
  shapeLevels(shaped.data(), shaped.size(), shaping);

  EXPECT_GT(entropyOf(shaped), entropyOf(levels) + 0.3);
  EXPECT_EQ(shaped[levels.size() - 4], 0.0f);
  EXPECT_EQ(shaped[levels.size() - 3], 255.0f);
  EXPECT_NEAR(shaped[levels.size() - 2], 255.0f, 1e-3f);
  EXPECT_EQ(shaped.back(), -3.0f);
  // The empty band between the crowds shrinks, the crowds spread: the gap between garden and sky
  // drops from 110 levels, yet neither crowd is stretched past its limit (3 x 0.6 + 0.4 = 2.2).
  const auto [gardenLow, gardenHigh] = std::minmax_element(shaped.begin(), shaped.begin() + 30000);
  const auto [skyLow, skyHigh] = std::minmax_element(shaped.begin() + 30000, shaped.begin() + 50000);
  EXPECT_LT(*skyLow - *gardenHigh, 110.0f);
  EXPECT_GT(*gardenHigh - *gardenLow, 30.0f * 1.2f);
  EXPECT_LT(*gardenHigh - *gardenLow, 30.0f * 2.2f + 1.0f);
  EXPECT_LT(*skyHigh - *skyLow, 20.0f * 2.2f + 1.0f);
  // Sparse shadows keep at least 0.4 + 0.6 x 0.5 of their slope: not crushed towards black.
  EXPECT_GT(shaped[50000], 2.0f * 0.7f - 0.1f);

  // One curve for all: the order of the levels never changes.
  std::vector<std::size_t> order(levels.size() - 1);
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return levels[a] < levels[b]; });
  for (std::size_t k = 1; k < order.size(); ++k) ASSERT_LE(shaped[order[k - 1]], shaped[order[k]]);
}

// The shaping as one pass over the levels in order: the form the one on all cores must match.
void shapedInOrder(std::vector<float>& levels, const LevelShaping& shaping) {
  constexpr int kBins = 1024;
  constexpr float kTop = 255.0f;
  constexpr float kBinsPerLevel = float(kBins) / kTop;
  std::array<double, kBins> h{};
  for (float v : levels)
    if (v >= 0.0f && v <= kTop) ++h[std::size_t(std::min(int(v * kBinsPerLevel), kBins - 1))];
  double total = 0.0;
  for (double c : h) total += c;
  for (double& c : h) c = std::max(c, double(shaping.squeezeLimit) * total / kBins);
  total = 0.0;
  for (double c : h) total += c;
  const double cap = double(shaping.stretchLimit) * total / kBins;
  for (int round = 0; round < 4; ++round) {
    double excess = 0.0;
    for (double& c : h)
      if (c > cap) excess += c - cap, c = cap;
    if (excess <= 0.0) break;
    for (double& c : h) c += excess / kBins;
  }
  std::array<float, kBins + 1> curve{};
  total = 0.0;
  for (double c : h) total += c;
  if (!(total > 0.0)) return;
  double below = 0.0;
  for (int k = 0; k <= kBins; ++k) {
    curve[std::size_t(k)] =
        float((1.0 - shaping.share) * (double(k) / kBinsPerLevel) + shaping.share * kTop * below / total);
    if (k < kBins) below += h[std::size_t(k)];
  }
  for (float& v : levels) {
    if (!(v >= 0.0f && v < kTop)) continue;
    const float at = v * kBinsPerLevel;
    const int k = int(at);
    v = curve[std::size_t(k)] + (at - float(k)) * (curve[std::size_t(k) + 1] - curve[std::size_t(k)]);
  }
}

// Planes that many runs count, with crowded bands, levels outside the range and NaN.
TEST(LevelShaping, CountedOnAllCoresGivesTheLevelsOfOnePass) {
  std::mt19937 random(45);
  std::uniform_real_distribution<float> anywhere(-5.0f, 260.0f), garden(40.0f, 70.0f);
  const LevelShaping shaping{0.6f, 3.0f, 0.5f};
  for (const std::size_t count : {std::size_t(1000), std::size_t(333333), std::size_t(3000001)}) {
    std::vector<float> levels(count);
    for (std::size_t j = 0; j < count; ++j) levels[j] = j % 3 == 0 ? anywhere(random) : garden(random);
    levels[count / 2] = std::numeric_limits<float>::quiet_NaN();
    levels[count / 4] = 255.0f;
    std::vector<float> expected = levels;
    shapedInOrder(expected, shaping);
    shapeLevels(levels.data(), levels.size(), shaping);
    ASSERT_EQ(0, std::memcmp(expected.data(), levels.data(), count * sizeof(float))) << count;
  }
}

}  // namespace
