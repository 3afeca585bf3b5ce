#include "pixel/core/lut_nodes.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/tone_effects.h"
#include "pixel/pipelines/wide_factor.h"
#include "pixel/presets/tone_presets.h"

#include <utility>

namespace faldrex {

namespace {

// Slots: source, saturation matrix, levels stretch, the variant's tone tables.
using LomoArgs = NodeArgs<const IplImage*, Matrix3Q15, AutoLevelsResult, ChannelLuts>;

// The levelled base darkened toward the corners (R the picture's longer side), then the curves.
using Lomo = SlotLutNode<WideFactorNode<RadialFalloff<FixedFalloff<-100, 0>>, LevelsNode<1, 2>>, 3>;

}  // namespace

void applyLomo(IplImage* src, IplImage* dst, int variant, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, region)) return;
  ChannelLuts luts;
  CurveSet set = pxLomoPreset(variant)();
  pxCurveSetToLuts(luts, set);
  pxCurveSetFree(set);
  const LevelledBase base =
      pxPrepareLevelledBase(src, region, 0.1f, variant == 3 ? 0.2f : 0.1f, variant == 5 ? 0.3f : 1.0f);
  LomoArgs args(src, base.matrix, base.levels, std::move(luts));
  runPipeline<Lomo>(args, dst, base.region);
}

}  // namespace faldrex
