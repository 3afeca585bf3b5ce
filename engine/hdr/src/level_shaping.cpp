#include "level_shaping.h"

#include "parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace Zal::hdr {

namespace {

constexpr int kBins = LevelCounts::kBins;
constexpr float kTop = LevelCounts::kTop;
constexpr float kBinsPerLevel = LevelCounts::kBinsPerLevel;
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

LevelCounts countsOf(const float* levels, std::size_t count) {
  LevelCounts counts;
  std::mutex mutex;
  inPieces(count, [&](std::size_t begin, std::size_t end) {
    LevelCounts run;
    for (std::size_t j = begin; j < end; ++j) run.add(levels[j]);
    const std::lock_guard lock(mutex);
    counts.add(run);
  });
  return counts;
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

LevelCurve::LevelCurve(const LevelCounts& counts, const LevelShaping& shaping) {
  std::array<double, kBins> h{};
  for (int k = 0; k < kBins; ++k) h[std::size_t(k)] = double(counts[k]);
  limitStretch(h, shaping.stretchLimit, shaping.squeezeLimit);
  // The curve at the bin edges: the blend of each edge with its place in the cumulative histogram.
  double total = 0.0;
  for (double c : h) total += c;
  if (!(total > 0.0)) return;
  shaped_ = true;
  double below = 0.0;
  for (int k = 0; k <= kBins; ++k) {
    const double edge = double(k) / kBinsPerLevel;
    curve_[std::size_t(k)] = float((1.0 - shaping.share) * edge + shaping.share * kTop * below / total);
    if (k < kBins) below += h[std::size_t(k)];
  }
}

void shapeLevels(float* levels, std::size_t count, const LevelShaping& shaping) {
  const LevelCurve curve(countsOf(levels, count), shaping);
  inPieces(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) levels[j] = curve(levels[j]);
  });
}

}  // namespace Zal::hdr
