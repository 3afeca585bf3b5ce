#pragma once
// The effects that are one pipeline over the photograph alone: lomo (auto levels, darkened
// corners, a colour tone curve), colour (auto levels, a saturation change chosen by hue, a fixed
// colour mixed in), baw (a channel mixer into grey and a tone curve) and bw_color (grey with auto
// levels, variant 1 with darkened corners). src and dst are 8-bit BGR, dst no larger than src, and
// src == dst is allowed; images the kernels cannot read leave dst untouched. With a region, dst is
// that part of the region's full image, which gives the statistics and the centre.
#include "faldrex/faldrex.h"

namespace faldrex {

// 1 to 4 take their own curves; every other number the curves of 5, but only 5 itself tones the
// saturation down to 0.3 of the levelled range.
void applyLomo(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);

// 1 to 4 run applyColor_1 to applyColor_4; every other number applyColor_5.
void applyColor(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);
void applyColor_1(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyColor_2(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyColor_3(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyColor_4(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyColor_5(IplImage* src, IplImage* dst, const EffectRegion* region);

// 1 and 2; every other number does nothing.
void applyBaw(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);
void applyBaw_1(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyBaw_2(IplImage* src, IplImage* dst, const EffectRegion* region);

// 1 runs applyBwColorVignette; 2 to 5 and every other number applyBwColorLevels with the
// variant's clip fractions.
void applyBwColor(IplImage* src, IplImage* dst, int variant, const EffectRegion* region);
void applyBwColorVignette(IplImage* src, IplImage* dst, const EffectRegion* region);
void applyBwColorLevels(IplImage* src, IplImage* dst, float lowClip, float highClip, const EffectRegion* region);

}  // namespace faldrex
