#include "pixel/core/lut_nodes.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/tone_effects.h"
#include "pixel/pipelines/wide_factor.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

namespace {

// Slots: source, the channel mixer into grey.
using BawArgs = NodeArgs<const IplImage*, Matrix3Q15>;

// The mixed grey lowered by 328, kept within 0..1.0, then the variant's curves (built per run).
template <CurvePreset Preset>
using Baw = LutNode<ClampNode<MonoMixNode<RowCursor, 1, 328>, 0, 32768>, Preset>;

template <CurvePreset Preset>
void runBaw(IplImage* src, IplImage* dst, const EffectRegion* region) {
  // No statistics and no centre: the region's full image is not read.
  if (!pxKernelImagesOk(src, dst, nullptr)) return;
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  BawArgs args(src, pxMonoMixMatrix(0.34f, 0.48f, 0.22f));
  runPipeline<Baw<Preset>>(args, dst, rect);
}

// Slots: source, levels stretch.
using BwColorArgs = NodeArgs<const IplImage*, AutoLevelsResult>;

// The levelled grey, darkened toward the corners (R half the longer side) in variant 1.
using BwColorVignette = WideFactorNode12<RadialFalloff12<FixedFalloff<-80, -100>>, GreyLevelsNode<1>>;
using BwColorPlain = GreyLevelsNode<1>;

template <class Chain>
void runBwColor(IplImage* src, IplImage* dst, float lowClip, float highClip, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, region)) return;
  const LevelledBase base = pxPrepareLevelledBase(src, region, lowClip, highClip, 1.0f);
  BwColorArgs args(src, base.levels);
  runPipeline<Chain>(args, dst, base.region);
}

struct ClipPair {
  float low, high;
};

}  // namespace

void applyBaw_1(IplImage* src, IplImage* dst, const EffectRegion* region) { runBaw<makeCurves_baw_1>(src, dst, region); }
void applyBaw_2(IplImage* src, IplImage* dst, const EffectRegion* region) { runBaw<makeCurves_baw_2>(src, dst, region); }

void applyBaw(IplImage* src, IplImage* dst, int variant, const EffectRegion* region) {
  if (variant == 1) applyBaw_1(src, dst, region);
  if (variant == 2) applyBaw_2(src, dst, region);
}

void applyBwColorVignette(IplImage* src, IplImage* dst, const EffectRegion* region) {
  runBwColor<BwColorVignette>(src, dst, 0.01f, 0.15f, region);
}

void applyBwColorLevels(IplImage* src, IplImage* dst, float lowClip, float highClip, const EffectRegion* region) {
  runBwColor<BwColorPlain>(src, dst, lowClip, highClip, region);
}

void applyBwColor(IplImage* src, IplImage* dst, int variant, const EffectRegion* region) {
  if (variant == 1) return applyBwColorVignette(src, dst, region);
  // Variants 2 to 5; every other number clips 1 % at both ends.
  static constexpr ClipPair kClips[] = {{0.2f, 0.2f}, {0.45f, 0.45f}, {0.01f, 0.25f}, {0.25f, 0.01f}};
  const ClipPair clip = variant >= 2 && variant <= 5 ? kClips[variant - 2] : ClipPair{0.01f, 0.01f};
  applyBwColorLevels(src, dst, clip.low, clip.high, region);
}

}  // namespace faldrex
