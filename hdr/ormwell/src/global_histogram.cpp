#include "global_histogram.h"

#include "level_map.h"
#include "numerics.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ormwell {

namespace {

// Counts beyond the mapped bins keep the values a little above lummax out of the top bin.
constexpr int kHistogramBins = 2048;

}  // namespace

int tmoGlobal(const float* lum, float* lumout, int width, int height, float lummax, float lmin, float lumoffset,
              float intensity, const Progress& progress) {
  const std::size_t n = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
  std::array<std::int32_t, kHistogramBins> H{};
  const float off = lumoffset + kTinyOffset;
  const float logMax = log10Float(off + lummax);
  const float logMin = log10Float(off + lmin);
  // An empty range (lummax = lmin) would divide by zero: every pixel then sits in the middle bin.
  const bool emptyRange = logMax == logMin;
  const double scale = emptyRange ? 0.0 : 1023.0 / (double(logMax) - double(logMin));

  for (std::size_t j = 0; j < n; ++j) lumout[j] = log10Float(off + lum[j]);
  for (std::size_t j = 0; j < n; ++j) {
    lumout[j] = emptyRange ? 511.5f : float((lumout[j] - logMin) * scale + 0.5);
    ++H[clampedIndex(lumout[j], kHistogramBins - 1)];
  }
  for (int k = 1; k < kHistogramBins; ++k) H[k] += H[k - 1];
  progress.report(30);

  const LevelMap M = buildLevelMap(H.data(), double(intensity), &progress);
  progress.report(90);
  for (std::size_t j = 0; j < n; ++j) lumout[j] = float(M[clampedIndex(lumout[j], kLevelBins - 1)]);
  progress.report(100);
  return 1;
}

}  // namespace ormwell
