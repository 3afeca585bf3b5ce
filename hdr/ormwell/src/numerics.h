// Small arithmetic helpers with the rounding points the operators depend on.
#pragma once

#include <algorithm>
#include <cmath>

namespace ormwell {

// 1e-35 as a single-precision constant (1.0000000180025095e-35).
inline constexpr float kTinyOffset = 1e-35f;

// Logarithms of a float computed in double precision and rounded back to a float.
inline float log10Float(float x) { return float(std::log10(double(x))); }
inline float lnFloat(float x) { return float(std::log(double(x))); }

// trunc(v) as an index into a table of last + 1 entries: values outside the table, and NaN, go to
// the nearer end instead of reading or writing past it.
// Written without branches, so that loops of it can run on vectors.
inline int clampedIndex(double v, int last) { return int(v >= 0.0 ? std::min(v, double(last)) : 0.0); }

}  // namespace ormwell
