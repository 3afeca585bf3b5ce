/*
 * Sends an image through one table per channel, using either tables the caller has filled or
 * tables built from a preset's curve set.
 */
#include "pixel/pipelines/curve_map.h"

#include "pixel/core/lut_nodes.h"
#include "pixel/core/run_loop.h"

namespace faldrex {

int runPipeline_curveMap(CurveMapArgs& args, IplImage* dst, const RegionRect& region) {
  return runPipeline<SlotLutNode<RowCursor, 1>>(args, dst, region);
}

void pxApplyCurvePresetInPlace(IplImage* image, CurveSet (*preset)()) {
  RegionRect region;
  pxRegionResolve(region, image, nullptr);
  CurveMapArgs args = makeNodeArgs_curveMap(image, ChannelLuts{});
  CurveSet set = preset();
  pxCurveSetToLuts(pxSlot<1>(args), set);
  // The run reads only the tables in args.
  pxCurveSetFree(set);
  runPipeline_curveMap(args, image, region);
}

}  // namespace faldrex
