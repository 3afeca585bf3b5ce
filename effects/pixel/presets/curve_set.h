#pragma once
// Tone-curve presets as data: per channel an ordered list of control points, turned into channel
// tables by the spline table builder.
#include "pixel/core/array_triple.h"
#include "pixel/core/channel_luts.h"

namespace faldrex {

// One control point: input level x and output level y of a channel, both 0 (black) to 1.
struct ToneCurvePoint {
  float x;
  float y;
  bool operator==(const ToneCurvePoint&) const = default;
};

using CurvePoints = std::vector<ToneCurvePoint>;

// List 0 for red, 1 for green, 2 for blue.
using CurveSet = ArrayTriple<ToneCurvePoint>;

inline void pxCurveSetFree(CurveSet& set) { pxArrayTripleFree(set); }

// Table 0 from the blue list, 1 from green, 2 from red, so each channel passes through its own list.
ChannelLuts& pxCurveSetToLuts(ChannelLuts& out, const CurveSet& set);

}  // namespace faldrex
