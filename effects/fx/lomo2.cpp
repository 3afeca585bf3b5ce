/*
 * Draws one tone-curve grade by turning the preset's curves into lookup tables and running them
 * over the region's pixels.
 */
#include "fx/kernels.h"

#include "pixel/pipelines/curve_map.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

void applyLomo2(IplImage* src, IplImage* dst, int n, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, nullptr)) return;  // per pixel: the full picture is not read
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  CurveMapArgs args = makeNodeArgs_curveMap(src, ChannelLuts{});
  CurveSet set = pxLomo2Preset(n)();
  // The tables go into the pipeline's arguments, so the curve set can be freed before the run.
  pxCurveSetToLuts(pxSlot<1>(args), set);
  pxCurveSetFree(set);
  runPipeline_curveMap(args, dst, rect);
}

}  // namespace faldrex
