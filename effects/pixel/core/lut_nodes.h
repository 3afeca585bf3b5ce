#pragma once
// Tone-curve nodes: the inner pixel through three 1024-entry channel tables.
#include "pixel/core/channel_luts.h"
#include "pixel/core/value_nodes.h"
#include "pixel/presets/curve_set.h"

namespace faldrex {

// b through table 0, r through table 2, g through table 1, the tables' addresses taken once.
struct ChannelLutStep {
  const std::int32_t *b, *g, *r;
  explicit ChannelLutStep(const ChannelLuts& luts) : b(luts[0].data()), g(luts[1].data()), r(luts[2].data()) {}
  FALDREX_PIXEL_INLINE void operator()(PixelQ15& p) const {
    p.b = pxLutLookup(b, p.b);
    p.r = pxLutLookup(r, p.r);
    p.g = pxLutLookup(g, p.g);
  }
};

inline void pxApplyChannelLuts(PixelQ15& p, const ChannelLuts& luts) { ChannelLutStep{luts}(p); }

// Builds its own tables from a preset when the run begins and owns them until the run ends (also
// when an exception leaves the run); two nodes with one preset each build their own.
template <class Inner, CurveSet (*Preset)()>
struct LutNode : InnerStep<LutNode<Inner, Preset>, Inner> {
  ChannelLuts luts;

  template <class Args>
  void begin(Args& args, const PixelCursor& cursor) {
    Composite<Inner>::begin(args, cursor);
    CurveSet set = Preset();
    pxCurveSetToLuts(luts, set);
    pxCurveSetFree(set);
  }
  template <class Args>
  auto step(Args&) const {
    return ChannelLutStep(luts);
  }
};

// The same with tables the kernel built into a slot of the record.
template <class Inner, std::size_t LutSlot>
struct SlotLutNode : InnerStep<SlotLutNode<Inner, LutSlot>, Inner> {
  template <class Args>
  static auto step(Args& args) {
    return ChannelLutStep(pxSlot<LutSlot>(args));
  }
};

}  // namespace faldrex
