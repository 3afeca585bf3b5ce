// Preparation of tone-mapping inputs: the luminance offset for an exposure range and the average
// brightness of 16-bit images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ormwell {

struct ExposureOffset {
  float minLum;  // the lower bound the plane was raised to
  float offset;  // the offset that puts the plane's geometric mean at its key
};

inline constexpr std::size_t kLogHistogramCounters = std::size_t(1) << 20;

// The mean natural log of the plane and its 1 % low and high ends, from a histogram of 1024 bins.
struct LogSpread {
  double mean;
  double low;
  double high;
};

// The spread of the n luminances `lum`, whose logarithms go to `logs` (n floats); `H` holds
// kLogHistogramCounters zeroed counters.
LogSpread measureLogSpread(const float* lum, std::size_t n, float lnMin, float lnMax, std::int32_t* H, float* logs);

// Raises every value of `lum` below maxLum / 2^stops (at least minLumFloor) to that bound and finds
// the offset by Newton's method. Nothing when the memory manager has no histogram block; then
// `lum` is left as it was.
std::optional<ExposureOffset> bestGuessOffset(double stops, float maxLum, float minLumFloor, int width, int height,
                                              float* lum);

// Adds each image's mean of its 0..255 logarithmic sample brightness to avg[i] and divides by the
// sample count; a single image gets 128 without being read.
void recomputeAvgBrightness(const std::uint16_t* const* images, double* avg, int count, int width, int height);

}  // namespace ormwell
