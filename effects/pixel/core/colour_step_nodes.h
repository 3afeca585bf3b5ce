#pragma once
// Per-pixel colour steps over an inner node: the fixed-hue tint, the lightness-keeping
// desaturation, the chroma (the pixel minus its luma) and the levels-and-gamma table lookup.
#include "pixel/core/channel_luts.h"
#include "pixel/core/hsv_nodes.h"
#include "pixel/core/value_nodes.h"

#include <cstddef>
#include <utility>

namespace faldrex {

// The pixel minus its luma, each channel from the values before the step; the results may be
// negative. The diagonal is 32768 minus the luma weight of the channel.
inline constexpr Matrix3Q15 kChromaMatrix{{22970, -19234, -3736, -9798, 13534, -3736, -9798, -19234, 29032}};

template <class Inner>
using ChromaNode = MatrixMixNode<Inner, FixedMatrix<kChromaMatrix>>;

// The inner pixel's lightness spread into a fixed green-over-blue hue.
template <class Inner>
using TintNode = ConvertNode<Inner, PixelQ15, pxTintFromLightness>;

namespace detail {
template <int K>
FALDREX_PIXEL_INLINE void desaturateBy(PixelQ15& out, const PixelQ15& in) {
  pxDesaturateKeepLightness(out, in, K);
}
}  // namespace detail

// K / 32768 of the inner pixel's colour kept, the rest moved to grey, the lightness restored.
template <class Inner, int K>
using DesaturateNode = ConvertNode<Inner, PixelQ15, detail::desaturateBy<K>>;

// Each channel (0..32767, which a clamp before the node guarantees) through the 512-entry levels
// table of a slot, back in Q15.
template <class Inner, std::size_t TableSlot>
struct LevelsTableNode : InnerStep<LevelsTableNode<Inner, TableSlot>, Inner> {
  template <class Args>
  static auto step(Args& args) {
    return [&table = std::as_const(pxSlot<TableSlot>(args))](PixelQ15& p) {
      p.r = pxLevelsTableLookup(table, p.r);
      p.g = pxLevelsTableLookup(table, p.g);
      p.b = pxLevelsTableLookup(table, p.b);
    };
  }
};

}  // namespace faldrex
