#include "level_shaping.h"

#include "parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace Zal::hdr {

namespace {

constexpr int kBins = 1024;
constexpr float kTop = 255.0f;
constexpr float kBinsPerLevel = float(kBins) / kTop;
// Clipped counts are handed back evenly; a few rounds settle what the hand-back lifts above the cap.
constexpr int kClipRounds = 4;

// Calls fn(begin, end) for consecutive pieces covering [0, count), on all cores.
template <class Fn>
void inPieces(std::size_t count, Fn fn) {
  constexpr std::size_t kPiece = 1024;
  forEachRun(int((count + kPiece - 1) / kPiece), [&](int begin, int end) {
    fn(std::size_t(begin) * kPiece, std::min(count, std::size_t(end) * kPiece));
  });
}

// Whole counts, so that adding up the runs' counts in any order gives the same histogram.
std::array<double, kBins> histogramOf(const float* levels, std::size_t count) {
  std::array<std::int64_t, kBins> counts{};
  std::mutex mutex;
  inPieces(count, [&](std::size_t begin, std::size_t end) {
    std::array<std::int64_t, kBins> run{};
    for (std::size_t j = begin; j < end; ++j) {
      const float v = levels[j];
      if (v >= 0.0f && v <= kTop) ++run[std::size_t(std::min(int(v * kBinsPerLevel), kBins - 1))];
    }
    const std::lock_guard lock(mutex);
    for (int k = 0; k < kBins; ++k) counts[std::size_t(k)] += run[std::size_t(k)];
  });
  std::array<double, kBins> h{};
  for (int k = 0; k < kBins; ++k) h[std::size_t(k)] = double(counts[std::size_t(k)]);
  return h;
}

void limitStretch(std::array<double, kBins>& h, double limit, double least) {
  double total = 0.0;
  for (double c : h) total += c;
  for (double& c : h) c = std::max(c, least * total / kBins);
  total = 0.0;
  for (double c : h) total += c;
  const double cap = limit * total / kBins;
  for (int round = 0; round < kClipRounds; ++round) {
    double excess = 0.0;
    for (double& c : h)
      if (c > cap) excess += c - cap, c = cap;
    if (excess <= 0.0) break;
    for (double& c : h) c += excess / kBins;
  }
}

}  // namespace

void shapeLevels(float* levels, std::size_t count, const LevelShaping& shaping) {
  std::array<double, kBins> h = histogramOf(levels, count);
  limitStretch(h, shaping.stretchLimit, shaping.squeezeLimit);
  // The curve at the bin edges: the blend of each edge with its place in the cumulative histogram.
  std::array<float, kBins + 1> curve{};
  double total = 0.0;
  for (double c : h) total += c;
  if (!(total > 0.0)) return;
  double below = 0.0;
  for (int k = 0; k <= kBins; ++k) {
    const double edge = double(k) / kBinsPerLevel;
    curve[std::size_t(k)] = float((1.0 - shaping.share) * edge + shaping.share * kTop * below / total);
    if (k < kBins) below += h[std::size_t(k)];
  }
  inPieces(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      const float v = levels[j];
      if (!(v >= 0.0f && v < kTop)) continue;
      const float at = v * kBinsPerLevel;
      const int k = int(at);
      const float t = at - float(k);
      levels[j] = curve[std::size_t(k)] + t * (curve[std::size_t(k) + 1] - curve[std::size_t(k)]);
    }
  });
}

}  // namespace Zal::hdr
