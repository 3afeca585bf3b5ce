#pragma once
// Tone-curve nodes: the inner pixel through three 1024-entry channel tables.
#include "pixel/core/channel_luts.h"
#include "pixel/core/value_nodes.h"
#include "pixel/presets/curve_set.h"

namespace faldrex {

// b through table 0, r through table 2, g through table 1.
inline void pxApplyChannelLuts(PixelQ15& p, const ChannelLuts& luts) {
  p.b = pxLutLookup(luts[0], p.b);
  p.r = pxLutLookup(luts[2], p.r);
  p.g = pxLutLookup(luts[1], p.g);
}

// Builds its own tables from a preset when the run begins and owns them until the run ends (also
// when an exception leaves the run); two nodes with one preset each build their own.
template <class Inner, CurveSet (*Preset)()>
struct LutNode : InnerStep<Inner> {
  ChannelLuts luts;

  template <class Args>
  void begin(Args& args, const PixelCursor& cursor) {
    InnerStep<Inner>::begin(args, cursor);
    CurveSet set = Preset();
    pxCurveSetToLuts(luts, set);
    pxCurveSetFree(set);
  }
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxApplyChannelLuts(out, luts);
  }
};

// The same with tables the kernel built into a slot of the record.
template <class Inner, std::size_t LutSlot>
struct SlotLutNode : InnerStep<Inner> {
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxApplyChannelLuts(out, pxSlot<LutSlot>(args));
  }
};

}  // namespace faldrex
