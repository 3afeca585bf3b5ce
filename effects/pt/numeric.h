#pragma once
// Conversions of host-given floating-point values to the library's integers.
#include <climits>
#include <cmath>

namespace faldrex {

// Truncated toward zero; NaN gives 0 and values beyond the 32-bit range saturate, where a plain
// conversion would be undefined.
inline int truncSaturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return int(v);
}

}  // namespace faldrex
