#pragma once
// Truncating integer division, in 32 bits whenever both operands fit: the 64-bit divide costs
// several times as much, and the operands of the per-pixel steps nearly always fit.
#include <cstdint>

namespace faldrex {

constexpr std::int64_t exactQuotient(std::int64_t n, std::int64_t d) {
  if (n == std::int32_t(n) && d == std::int32_t(d) && d != -1) return std::int32_t(n) / std::int32_t(d);
  return n / d;
}

}  // namespace faldrex
