// The fixed camera model of MergeLDR: how much a byte value is trusted and the relative radiance
// it stands for. Header-only so that hosts normalise exposures with the very same model.
#pragma once

#include <cmath>

namespace trevasc {

// (1 - ((z - 127.5) / 127.5)^2)^2 / 3, rounded to single precision: 0 at both ends.
inline double mergeWeight(int z) {
  const double centred = (z - 127.5) / 127.5;
  const double bell = 1.0 - centred * centred;
  return float(bell * bell / 3.0);
}

// (z / 64)^1.7 + 0.0001, rounded to single precision.
inline double mergeResponse(int z) { return float(std::pow(z / 64.0, 1.7) + 0.0001); }

// The exponent of the response: bytes stand for radiance^(1 / 1.7).
inline constexpr double kMergeResponseExponent = 1.7;

}  // namespace trevasc
