#pragma once
// Truncating integer division through the floating-point divider, which is pipelined where the
// integer divider is not.
#include <cstdint>

namespace faldrex {

// n / d rounded toward zero, for d != 0. When |n| + |d| <= 2^53 both convert exactly and the
// correctly rounded double quotient never crosses an integer the exact quotient does not reach:
// a quotient k + f with 0 < f < 1 lies at least 1/|d| from k + 1, more than the rounding error
// (|k| + 1) * 2^-53 then. Larger operands take the integer divide.
inline std::int64_t exactQuotient(std::int64_t n, std::int64_t d) {
  constexpr std::int64_t kLimit = std::int64_t(1) << 52;
  if (n < kLimit && n > -kLimit && d < kLimit && d > -kLimit) return std::int64_t(double(n) / double(d));
  return n / d;
}

}  // namespace faldrex
