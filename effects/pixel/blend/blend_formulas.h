#pragma once
// The per-channel formulas of the layer blend modes and of three further mixes, in Q15. Each takes
// the base value a, the layer value b and the opacity o (0 keeps a, 32768 gives the mode's value)
// and ends with pxLerpQ15. Products are 32-bit, shifts arithmetic, divisions truncate toward zero,
// and nothing is clamped unless the mode says so: the stores clamp.
#include <cmath>
#include <cstdint>

namespace faldrex {

constexpr int pxLerpQ15(int a, int b, int o) { return ((32768 - o) * a + o * b) >> 15; }
constexpr int pxLerp12(int a, int b, int o) { return ((4096 - o) * a + o * b) >> 12; }
constexpr int pxCapQ15(int v) { return v > 32767 ? 32767 : v; }

// 2b when a is above it, 2b - 32768 when a is below that, else a.
constexpr int pxPinLightBand(int b, int a) {
  if (a > 2 * b) return 2 * b;
  if (a < 2 * b - 32768) return 2 * b - 32768;
  return a;
}

// c ? x : y through a mask: both values are already computed, and no jump hides one of them.
constexpr int pxSelect(bool c, int x, int y) {
  const int mask = -int(c);
  return (x & mask) | (y & ~mask);
}

// The single-precision root of a << 15, truncated: 8191 gives 16383 where a double root gives
// 16382. Values at or below 0 give 0 (the root of 0).
inline int pxSqrtQ15(int a) { return int(std::sqrt(float((a > 0 ? a : 0) << 15))); }

namespace detail {
// Layer values come from 8-bit samples (at most 32640), so the divisors of the dodge and burn
// modes stay above 0; a divisor of exactly 0 from a stray value counts as 1 rather than trapping.
constexpr int nonZero(int d) { return d == 0 ? 1 : d; }
}  // namespace detail

constexpr int blend_opacity(int a, int b, int o) { return pxLerpQ15(a, b, o); }
constexpr int blend_darken(int a, int b, int o) { return pxLerpQ15(a, a < b ? a : b, o); }
constexpr int blend_lighten(int a, int b, int o) { return pxLerpQ15(a, a > b ? a : b, o); }
constexpr int blend_multiply(int a, int b, int o) { return pxLerpQ15(a, (a * b) >> 15, o); }
constexpr int blend_screen(int a, int b, int o) { return pxLerpQ15(a, a + b - ((a * b) >> 15), o); }
constexpr int blend_color_dodge(int a, int b, int o) {
  return pxLerpQ15(a, pxCapQ15((a << 15) / detail::nonZero(32768 - b)), o);
}
constexpr int blend_color_burn(int a, int b, int o) {
  return pxLerpQ15(a, 32767 - pxCapQ15(((32767 - a) << 15) / detail::nonZero(b + 1)), o);
}
constexpr int blend_linear_dodge(int a, int b, int o) { return pxLerpQ15(a, pxCapQ15(a + b), o); }
constexpr int blend_linear_burn(int a, int b, int o) {
  const int f = a + b - 32767;
  return pxLerpQ15(a, f < 0 ? 0 : f, o);
}

namespace detail {
// The overlay and hard-light expression; dark selects the lower branch.
constexpr int overlayValue(int a, int b, bool dark) {
  return dark ? (a * b) >> 14 : 2 * (a + b) - ((a * b) >> 14) - 32767;
}
}  // namespace detail

constexpr int blend_overlay(int a, int b, int o) { return pxLerpQ15(a, detail::overlayValue(a, b, a < 16384), o); }
constexpr int blend_hard_light(int a, int b, int o) { return pxLerpQ15(a, detail::overlayValue(a, b, b < 16384), o); }

// Both values are computed and the branch picks one through a mask, with no jump: the compiler can
// then take many pixels at once, the root among them.
inline int blend_soft_light(int a, int b, int o) {
  const int lower = a + (((2 * b - 32767) * (a - ((a * a) >> 15))) >> 15);
  const int upper = a + (((2 * b - 32767) * (pxSqrtQ15(a) - a)) >> 15);
  return pxLerpQ15(a, pxSelect(b < 16384, lower, upper), o);
}

// The upper half is not capped and reaches 65536 and more for bright pixels, so its mix is taken in
// 64 bits; wherever the 32-bit mix fits the result is the same.
constexpr int blend_vivid_light(int a, int b, int o) {
  const int f = b < 16384 ? 32767 - (((32767 - a) * b) >> 14) : (a << 14) / detail::nonZero(32768 - b);
  return int(((32768 - o) * static_cast<std::int64_t>(a) + o * static_cast<std::int64_t>(f)) >> 15);
}

constexpr int blend_linear_light(int a, int b, int o) { return pxLerpQ15(a, a + 2 * b - 32767, o); }
constexpr int blend_pin_light(int a, int b, int o) { return pxLerpQ15(a, pxPinLightBand(b, a), o); }
constexpr int blend_hard_mix(int a, int b, int o) { return pxLerpQ15(a, b < 32767 - a ? 0 : 32767, o); }
constexpr int blend_difference(int a, int b, int o) { return pxLerpQ15(a, a > b ? a - b : b - a, o); }
constexpr int blend_exclude(int a, int b, int o) { return pxLerpQ15(a, a + b - ((a * b) >> 14), o); }

// Further mixes of the effect pipelines: a 12-bit mix (4096 = 1.0), an unclamped sum and a
// dodge-and-add.
constexpr int blend_lerp12(int a, int b, int o) { return pxLerp12(a, b, o); }
constexpr int blend_add(int a, int b, int o) { return pxLerpQ15(a, a + b, o); }
constexpr int blend_dodge_sum(int a, int b, int o) {
  return pxLerpQ15(a, pxCapQ15((a * b) / detail::nonZero(32768 - b) + a), o);
}

}  // namespace faldrex
