#include "block_histogram.h"

#include "block_blend.h"
#include "hobrin_block.h"
#include "level_map.h"
#include "log10_floats.h"
#include "numerics.h"
#include "parallel_for.h"
#include "pixel_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace ormwell {

namespace {

using tarnwick::parallelFor;

constexpr float kParameterTolerance = 1e-30f;
constexpr float kLogOffset = 9.99994610111476e-41f;  // the smallest increment above zero, in single precision
constexpr double kPeakScale = 19.9478;
constexpr double kPeakThreshold = 18.8;
constexpr float kDefaultStrength = 0.58f;
// Luminances whose logarithms are taken at once.
constexpr std::size_t kLogPiece = 64;
// A block holds luminance like a pixel's where its own lies within this many decades of it (a
// factor of about six either way), nearer counting more: a block across a strong edge counts for
// little.
constexpr double kLikeDecades = 0.8;

bool acceptable(int width, int height, float lummax, float lmin, float intensity, float light) {
  return width >= 64 && height >= 64 && lummax > kParameterTolerance && lmin >= -kParameterTolerance &&
         intensity >= -kParameterTolerance && intensity <= 1.0f && light >= -kParameterTolerance && light <= 1.0f;
}

// Every pixel's level bin of its normalised log luminance, and each block's counts of the pixels'
// fine bins (g.Q per block), both clamped to their ranges for luminance outside [lmin, lummax].
// Counting block by block keeps no fine bin per pixel; the logarithms come a piece of a row at a time.
// Returns the range of the logarithms that the bins span, in decades.
float computeBins(const float* lum, const BlockGrid& g, float lummax, float lmin, float lumoffset,
                 std::int32_t* fineCounts, std::uint16_t* level) {
  const float off = lumoffset + kLogOffset;
  const float logMax = log10Float(off + lummax);
  const float logMin = log10Float(off + lmin);
  const float range = logMax - logMin;
  parallelFor(g.blocks(), [&](int b) {
    const int r = b / g.n, c = b % g.n;
    std::int32_t* counts = fineCounts + std::size_t(b) * std::size_t(g.Q);
    std::fill_n(counts, g.Q, 0);
    std::array<float, kLogPiece> x, logs;
    std::array<int, kLogPiece> fine;
    for (int y = r * g.bh; y < r * g.bh + g.blockHeight(r); ++y)
      for (int x0 = c * g.bw; x0 < c * g.bw + g.blockWidth(c); x0 += kLogPiece) {
        const std::size_t first = std::size_t(y) * std::size_t(g.width) + std::size_t(x0);
        const std::size_t count = std::min<std::size_t>(kLogPiece, std::size_t(c * g.bw + g.blockWidth(c) - x0));
        // An empty range puts every pixel in the middle.
        if (range != 0.0f) {
          for (std::size_t i = 0; i < count; ++i) x[i] = off + lum[first + i];
          log10Floats(x.data(), count, logs.data());
        }
        // The bins first, a few pixels at a time, then the counts.
        const auto bin = [&](std::size_t i, float a) {
          fine[i] = clampedIndex(double(float(g.Q - 1) * a) + 0.5, g.Q - 1);
          level[first + i] = std::uint16_t(clampedIndex(double(1023.0f * a) + 0.5, kLevelBins - 1));
        };
        if (range != 0.0f)
          for (std::size_t i = 0; i < count; ++i) bin(i, (logs[i] - logMin) / range);
        else
          for (std::size_t i = 0; i < count; ++i) bin(i, 0.5f);
        for (std::size_t i = 0; i < count; ++i) ++counts[fine[i]];
      }
  });
  return range;
}

// Each block's level map, built from its own histogram of level bins, and with `likeness` its
// likeness of each bin within `band`.
void buildBlockMaps(const BlockGrid& g, const std::uint16_t* level, const std::vector<double>& strength,
                    std::uint8_t* maps, std::uint8_t* likeness, int band) {
  parallelFor(g.blocks(), [&](int b) {
    std::array<std::int32_t, kLevelBins> H{};
    g.forEachPixel(b / g.n, b % g.n, [&](std::size_t j) { ++H[level[j]]; });
    for (int k = 1; k < kLevelBins; ++k) H[k] += H[k - 1];
    const LevelMap M = buildLevelMap(H.data(), strength[std::size_t(b)], nullptr);
    std::copy(M.begin(), M.end(), maps + std::size_t(b) * kLevelBins);
    if (likeness) fillLikeness(H.data(), H[kLevelBins - 1], band, likeness + std::size_t(b) * kLevelBins);
  });
}

// The band of level bins that holds luminance like a pixel's, from the range of the logarithms.
int likenessBand(float range) {
  return range > 0.0f ? std::clamp(int(std::lround(kLikeDecades / double(range) * (kLevelBins - 1))), 1, kLevelBins - 1)
                      : 1;
}

double sigmoid(double z) { return 1.0 / (1.0 + std::exp(-z)); }

}  // namespace

void fillLikeness(const std::int32_t* cumulative, int pixels, int band, std::uint8_t* likeness) {
  // The counts weighted by a triangle of half-width B = band + 1 around z come from the sums of the
  // cumulative counts (C2): C2[z + B - 1] - 2 C2[z - 1] + C2[z - B - 1].
  std::array<std::int64_t, kLevelBins> sums{};
  std::int64_t running = 0;
  for (int k = 0; k < kLevelBins; ++k) sums[std::size_t(k)] = running += cumulative[k];
  const auto C2 = [&](int j) -> std::int64_t {
    if (j < 0) return 0;
    if (j < kLevelBins) return sums[std::size_t(j)];
    return sums[kLevelBins - 1] + std::int64_t(j - (kLevelBins - 1)) * pixels;
  };
  const int B = band + 1;
  const double full = double(B) * double(std::max(pixels, 1));
  for (int z = 0; z < kLevelBins; ++z) {
    const double near = double(C2(z + B - 1) - 2 * C2(z - 1) + C2(z - B - 1));
    likeness[z] = std::uint8_t(std::clamp(std::lround(255.0 * near / full), 1L, 255L));
  }
}

std::vector<double> blockPeakedness(const BlockGrid& g, const std::int32_t* fineCounts) {
  std::vector<double> v(std::size_t(g.blocks()));
  const double regularMean = double(g.P) / g.Q;
  parallelFor(g.blocks(), [&](int b) {
    const int r = b / g.n, c = b % g.n;
    const std::int32_t* counts = fineCounts + std::size_t(b) * std::size_t(g.Q);
    const int N = g.blockWidth(c) * g.blockHeight(r);
    const double bins = g.regular(r, c) ? double(g.Q) : double(std::max(1, N / 10));
    const double mean = g.regular(r, c) ? regularMean : N / bins;
    double deviation = 0.0;
    for (int k = 0; k < g.Q; ++k) deviation += std::abs(counts[k] - mean);
    v[std::size_t(b)] = deviation / bins;
  });
  // The largest is taken in block order, as the blocks were once measured one by one.
  double largest = 0.0;
  for (double block : v) largest = std::max(largest, block);
  const double oneBin = (g.P - regularMean + regularMean * (g.Q - 1)) / g.Q;
  const double reference = std::max(oneBin, largest);
  for (double& block : v) block = reference > 0.0 ? block / reference * kPeakScale : 0.0;
  return v;
}

std::vector<double> spreadStrength(const BlockGrid& g, const std::vector<double>& peakedness, double x) {
  std::vector<double> strength(std::size_t(g.blocks()), x);
  for (int r = 0; r < g.n; ++r)
    for (int c = 0; c < g.n; ++c) {
      const double v = peakedness[std::size_t(r) * g.n + c];
      if (!(v > kPeakThreshold)) continue;
      const double y = x + (1.0 - x) * std::exp(v - 20.0);
      for (int nr = std::max(0, r - 1); nr <= std::min(g.n - 1, r + 1); ++nr)
        for (int nc = std::max(0, c - 1); nc <= std::min(g.n - 1, c + 1); ++nc) strength[std::size_t(nr) * g.n + nc] = y;
    }
  return strength;
}

void applyLight(float* levels, std::size_t count, float light) {
  // Counts per piece of the plane, added up afterwards: integer sums do not depend on the order.
  constexpr std::size_t kPiece = 16 * kPixelChunk;
  std::vector<std::array<std::int64_t, kLevelBins>> pieces((count + kPiece - 1) / kPiece);
  tarnwick::parallelChunks(count, kPiece, [&](std::size_t begin, std::size_t end) {
    auto& counts = pieces[begin / kPiece];
    counts.fill(0);
    for (std::size_t j = begin; j < end; ++j) ++counts[clampedIndex(levels[j] / 255.0 * 1023 + 0.5, kLevelBins - 1)];
  });
  std::array<std::int64_t, kLevelBins> H{};
  for (const auto& counts : pieces)
    for (int b = 0; b < kLevelBins; ++b) H[b] += counts[b];
  const std::int64_t t = std::int64_t(count / 100);
  int lo = 0, hi = kLevelBins - 1;
  for (std::int64_t sum = 0; lo < kLevelBins - 1 && (sum += H[lo]) <= t;) ++lo;
  for (std::int64_t sum = 0; hi > 0 && (sum += H[hi]) <= t;) --hi;

  double weighted = 0.0, population = 0.0;
  for (int b = lo; b <= hi; ++b) {
    weighted += b / 1023.0 * double(H[b]);
    population += double(H[b]);
  }
  const double m = population > 0.0 ? weighted / population : 0.5;
  const double r = (hi - lo) / 1023.0;

  const double A = (0.5 * 3.1415926) * std::log(20.0 * light + 1.0) / std::log(21.0);
  // At m = 0.5 the slope (u - m) / (0.5 - m) is 0 / 0; its limit there is 1 - A / tan A.
  const double slope = m == 0.5 ? 1.0 - A / std::tan(A)
                                : (std::tan((2.0 * m - 1.0) * A) / (2.0 * std::tan(A)) + 0.5 - m) / (0.5 - m);
  const double target = m + slope * (0.6 - m);
  const double gain = (sigmoid(5.0 * (r - 0.1)) - sigmoid(-0.5)) / (sigmoid(4.5) - sigmoid(-0.5));
  forEachIndex(count, [&](std::size_t j) { levels[j] = float((levels[j] * gain / 255.0 - m + target) * 255.0); });
}

int tmoBlockHistogram(const float* lum, float** lumout, int width, int height, float lummax, float lmin,
                      float lumoffset, float intensity, float light, const Progress& progress, BlockBlend blend) {
  if (!acceptable(width, height, lummax, lmin, intensity, light)) return kRejectedParameters;
  progress.report(5);
  const BlockGrid g = BlockGrid::forImage(width, height);
  HobrinBlock<std::int32_t> fineCounts(std::size_t(g.blocks()) * std::size_t(g.Q));
  HobrinBlock<std::uint16_t> level(g.pixels());
  HobrinBlock<std::uint8_t> maps(std::size_t(g.blocks()) * kLevelBins);
  const bool byLikeness = blend == BlockBlend::ByDistanceAndLikeness;
  std::optional<HobrinBlock<std::uint8_t>> likeness;
  if (byLikeness) likeness.emplace(std::size_t(g.blocks()) * kLevelBins);
  if (!fineCounts || !level || !maps || (likeness && !*likeness)) return kNoWorkingMemory;
  const float range = computeBins(lum, g, lummax, lmin, lumoffset, fineCounts.data(), level.data());
  const double x = intensity < 0.0f ? kDefaultStrength : intensity;

  const std::vector<double> peakedness = blockPeakedness(g, fineCounts.data());
  progress.report(25);
  const std::vector<double> strength = spreadStrength(g, peakedness, x);
  progress.report(30);
  buildBlockMaps(g, level.data(), strength, maps.data(), likeness ? likeness->data() : nullptr, likenessBand(range));
  progress.report(50);

  {
    WeightTables weights(g);
    if (!weights) return kNoWorkingMemory;
    weights.fill(progress);
    blendLevels(g, level.data(), maps.data(), weights, *lumout, fastestBlendForm(), likeness ? likeness->data() : nullptr);
  }
  progress.report(90);
  if (light > 0.0f) applyLight(*lumout, g.pixels(), light);
  progress.report(100);
  return 0;
}

}  // namespace ormwell
