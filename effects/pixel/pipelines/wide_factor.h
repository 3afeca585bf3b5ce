#pragma once
// A pixel times a radial factor with a 64-bit product. With a narrow auto-levels range a levelled
// value can lie far above white, and its product with the factor would no longer fit in 32 bits;
// wide, such a value stays above white (the store clamps it, a tone curve gives its top) instead of
// wrapping to an arbitrary level. Where the product fits the result equals the 32-bit blend.
#include "pixel/core/blend_node.h"

#include <climits>
#include <cstdint>

namespace faldrex {

namespace detail {
template <int Shift>
constexpr int wideScale(int, int b, int f) {
  const std::int64_t v = (std::int64_t(b) * f) >> Shift;
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}
}  // namespace detail

// (p * f) >> 15 per channel with a Q15 factor node.
template <class Factor, class Pixel>
using WideFactorNode = BlendNode<ZeroNode, Pixel, Factor, Blend3<blend::ChannelMode<detail::wideScale<15>>>>;
// (p * f) >> 12 with a 12-bit factor (4096 = 1.0).
template <class Factor, class Pixel>
using WideFactorNode12 = BlendNode<ZeroNode, Pixel, Factor, Blend3<blend::ChannelMode<detail::wideScale<12>>>>;

}  // namespace faldrex
