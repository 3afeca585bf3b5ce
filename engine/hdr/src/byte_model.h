// How the engine reads the bytes of camera pictures, and how that meets MergeLDR's own model.
#pragma once

#include "zal_hdr/conversion.h"

#include "trevasc/merge_model.hpp"

#include <array>
#include <cstdint>

namespace Zal::hdr {

// MergeLDR reads a byte as radiance^(1 / 1.7); cameras write radiance^(1 / 2.2). Its radiance
// raised to this power is linear radiance.
inline constexpr double kModelToLinear = kDisplayGamma / trevasc::kMergeResponseExponent;

// Bytes trusted for measuring: above the noise of the darkest levels and at most 240, the level
// above which MergeLDR takes a byte as saturated.
inline constexpr int kLowestTrusted = 8;
inline constexpr int kHighestTrusted = 240;

inline bool trusted(std::uint8_t z) { return z >= kLowestTrusted && z <= kHighestTrusted; }

inline bool wellExposed(std::uint8_t b, std::uint8_t g, std::uint8_t r) { return trusted(b) && trusted(g) && trusted(r); }

struct ByteModel {
  std::array<float, 256> linear;     // (z / 255)^2.2
  std::array<float, 256> logLinear;  // its natural logarithm; half a step above black for z = 0
};

const ByteModel& byteModel();

// The exposure scale MergeLDR multiplies a frame's radiance by, in its own model's units, for a
// frame of linear exposure `relative` merged to the scale of a frame of exposure `reference`.
double mergeExposureScale(double relative, double reference);

}  // namespace Zal::hdr
