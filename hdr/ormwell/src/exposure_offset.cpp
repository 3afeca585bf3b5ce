#include "exposure_offset.h"

#include "hobrin_block.h"
#include "numerics.h"
#include "pixel_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace ormwell {

namespace {

constexpr int kLastBin = 1023;
constexpr double kKeyScale = 0.3499999940395355;  // 0.35 in single precision
constexpr int kNewtonSteps = 21;
constexpr float kOffsetCeiling = 5.0f;

}  // namespace

// The logarithms are taken on all cores, and so are the counts of the bins read afterwards
// (integer sums, the same in any order); the sum then takes the logarithms in order, so that it
// rounds as one pass does.
LogSpread measureLogSpread(const float* lum, std::size_t n, float lnMin, float lnMax, std::int32_t* H, float* logs) {
  const float range = lnMax - lnMin;
  forEachIndex(n, [&](std::size_t j) { logs[j] = lnFloat(lum[j] + kTinyOffset); });
  using Counts = std::array<std::int32_t, kLastBin + 1>;
  std::vector<Counts> pieces((n + kPixelChunk - 1) / kPixelChunk);
  tarnwick::parallelChunks(n, kPixelChunk, [&](std::size_t begin, std::size_t end) {
    Counts& counts = pieces[begin / kPixelChunk];
    counts.fill(0);
    for (std::size_t j = begin; j < end; ++j) {
      // A plane whose values all equal the bound has no range: everything goes to the first bin.
      const float t = range > 0.0f ? (logs[j] - lnMin) / range * 1023.0f : 0.0f;
      const int bin = clampedIndex(double(t) + 0.5, int(kLogHistogramCounters) - 1);
      if (bin <= kLastBin) ++counts[std::size_t(bin)];
    }
  });
  for (const Counts& counts : pieces)
    for (int b = 0; b <= kLastBin; ++b) H[b] += counts[std::size_t(b)];
  double total = 0.0;
  for (std::size_t j = 0; j < n; ++j) total += logs[j];
  const std::int64_t c = std::int64_t(n / 100);

  std::int64_t sum = 0;
  int j = 0;
  while (j <= kLastBin && sum < c) sum += H[j++];
  const double low = std::max(double(lnMin), lnMin + double(range) * j / 1023.0);

  sum = 0;
  j = kLastBin;
  while (j >= 0 && sum < c) sum += H[j--];
  const double high = std::min(double(lnMax), lnMin + double(range) * j / 1023.0);
  return {total / double(n), low, high};
}

namespace {

// The offset f at which (mx + f) / (mn + f) raised to p equals (e^M + f) / (mn + f).
double solveOffset(double p, double mn, double mx, double meanLog) {
  const double eps = kTinyOffset;
  const double E = std::exp(meanLog);
  const auto step = [&](double f) {
    const double A = mx + f + eps;
    const double B = mn + f + eps;
    const double g = std::pow(A / B, p) - (E + f + eps) / B;
    const double slope = p * std::pow(A / B, p - 1.0) * (mn - mx) / (B * B) - (mn - E) / (B * B);
    // A flat function gives no direction: keep the offset rather than jump to infinity.
    const double next = f - g / slope;
    return slope != 0.0 && std::isfinite(next) ? next : f;
  };
  const auto floorRule = [&](double f) { return f < -mn ? -mn / 2.0 : f; };

  double f = 0.0;
  for (int k = 0; k < kNewtonSteps; ++k) {
    f = floorRule(step(f));
    if (f > kOffsetCeiling) f = floorRule(step(0.0));
  }
  return f;
}

}  // namespace

std::optional<ExposureOffset> bestGuessOffset(double stops, float maxLum, float minLumFloor, int width, int height,
                                              float* lum) {
  HobrinBlock<std::int32_t> histogram(kLogHistogramCounters);
  if (!histogram) return std::nullopt;
  std::fill_n(histogram.data(), kLogHistogramCounters, 0);

  float mn = float(maxLum / std::pow(2.0, stops));
  if (mn < minLumFloor) mn = minLumFloor;
  const std::size_t n = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  HobrinBlock<float> logs(std::max<std::size_t>(n, 1));
  if (!logs) return std::nullopt;
  forEachIndex(n, [&](std::size_t j) { lum[j] = std::max(lum[j], mn); });
  if (n == 0) return ExposureOffset{mn, 0.0f};

  const float lnMax = lnFloat(maxLum + kTinyOffset);
  const float lnMin = lnFloat(mn + kTinyOffset);
  const LogSpread spread = measureLogSpread(lum, n, lnMin, lnMax, histogram.data(), logs.data());
  const double dLow = spread.mean - spread.low;
  const double dHigh = spread.high - spread.mean;
  // Without a spread between the ends there is no skew to measure: the key stays at its middle.
  const double skew = dLow + dHigh != 0.0 ? (dLow - dHigh) / (dLow + dHigh) : 0.0;
  const double p = std::pow(2.0, skew) * kKeyScale;
  return ExposureOffset{mn, float(solveOffset(p, mn, maxLum, spread.mean))};
}

void recomputeAvgBrightness(const std::uint16_t* const* images, double* avg, int count, int width, int height) {
  if (count <= 0) return;
  if (count == 1) {
    avg[0] = 128.0;
    return;
  }
  if (width <= 0 || height <= 0) return;
  const std::size_t n = std::size_t(width) * std::size_t(height);
  // The brightness of every possible sample, computed once instead of once per sample.
  const double k = 255.0 / (std::log(1.00001) - std::log(0.00001));
  auto brightness = std::make_unique<std::array<int, 65536>>();
  for (int v = 0; v < 65536; ++v)
    (*brightness)[v] = int(std::log((v / 65535.0 + 0.00001) / 0.00001) * k) & 0xFF;

  for (int i = 0; i < count; ++i) {
    if (!images[i]) continue;
    for (std::size_t j = 0; j < n; ++j) avg[i] += (*brightness)[images[i][j]];
    avg[i] /= double(n);
  }
}

}  // namespace ormwell
