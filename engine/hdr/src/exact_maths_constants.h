// What the vector forms of the logarithm and the exponential share: the C library's table and
// polynomial of its single-precision logarithm, and the library's answer for lanes they leave.
#pragma once

#include <cstddef>

namespace Zal::hdr::exact {

// The library's results for the lanes of a group of `width` values (at `out`) that a vector form
// did not work out itself (bit `lane` of `worked` clear), from the values as the form prepared them.
template <class Library>
inline void libraryLanes(unsigned worked, const float* prepared, int width, float* out, Library library) {
  for (int lane = 0; lane < width; ++lane)
    if (!(worked >> lane & 1)) out[lane] = library(prepared[lane]);
}

// 1 / c and log c for each sixteenth, from the subinterval that starts at kOffset's mantissa.
alignas(32) constexpr double kInverseCentre[16] = {
    0x1.661ec79f8f3bep+0, 0x1.571ed4aaf883dp+0, 0x1.49539f0f010bp+0,  0x1.3c995b0b80385p+0,
    0x1.30d190c8864a5p+0, 0x1.25e227b0b8eap+0,  0x1.1bb4a4a1a343fp+0, 0x1.12358f08ae5bap+0,
    0x1.0953f419900a7p+0, 0x1p+0,               0x1.e608cfd9a47acp-1, 0x1.ca4b31f026aap-1,
    0x1.b2036576afce6p-1, 0x1.9c2d163a1aa2dp-1, 0x1.886e6037841edp-1, 0x1.767dcf5534862p-1};
alignas(32) constexpr double kLogCentre[16] = {
    -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2, -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
    -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,   -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
    -0x1.252f438e10c1ep-5, 0x0p+0,                0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
    0x1.526e57720db08p-3,  0x1.bc2860d22477p-3,   0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2};
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
// log1p(r) = r + r^2 (A2 + A1 r + A0 r^2) for the small r of a subinterval.
constexpr double kA0 = -0x1.00ea348b88334p-2;
constexpr double kA1 = 0x1.5575b0be00b6ap-2;
constexpr double kA2 = -0x1.ffffef20a4123p-2;
// The bits of about 0.7: mantissas from here up to twice it share one exponent k.
constexpr int kOffset = 0x3f330000;

}  // namespace Zal::hdr::exact
