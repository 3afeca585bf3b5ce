#pragma once
// The shared curve-map pipeline: every pixel of the source through three channel tables.
#include "pixel/core/channel_luts.h"
#include "pixel/core/node_args.h"
#include "pixel/core/region.h"
#include "pixel/presets/curve_set.h"

namespace faldrex {

// Slot 0 the source (not owned), slot 1 the record's own tables: b through table 0, g through 1,
// r through 2. A copy of the record copies the image pointer and the tables.
using CurveMapArgs = NodeArgs<const IplImage*, ChannelLuts>;

inline CurveMapArgs makeNodeArgs_curveMap(const IplImage* image, const ChannelLuts& luts) {
  return CurveMapArgs(image, luts);
}

// dst 8-bit BGR, the source at least as large; source and destination may be the same image.
// Returns 0.
int runPipeline_curveMap(CurveMapArgs& args, IplImage* dst, const RegionRect& region);

// Every pixel of an 8-bit BGR image, in place, through the tables of the preset's curve set.
void pxApplyCurvePresetInPlace(IplImage* image, CurveSet (*preset)());

}  // namespace faldrex
