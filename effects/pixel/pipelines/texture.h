#pragma once
// The texture effects: a texture image laid over the auto-levelled photograph with one of eleven
// fixed recipes ("texture"), a grey photograph with a texture overlaid ("bw_texture"), and two to
// five textures stacked by one of five recipes ("muti_texture"). Every kernel accepts src == dst and
// returns 0 once dst is written; a variant outside its set, or images it cannot read (wrong depth
// or channel count, a missing layer, a destination larger than the source), leave dst untouched and
// return -1.
#include "faldrex/faldrex.h"

namespace faldrex {

// variant 1 to 5 and 7 take a BGR texture, 6 and 8 to 13 a BGRA one; 12 and 13 render like 11.
int applyTexture(IplImage* src, IplImage* dst, IplImage* texture, int variant, const EffectRegion* region);

// variants 1 and 2 (the same recipe) with a BGR texture.
int applyBwTexture(IplImage* src, IplImage* dst, IplImage* texture, int variant, const EffectRegion* region);

// images[0 .. count - 1] in script order; variants 1 to 5 read 3, 2, 3, 3 and 5 of them.
int applyMutiTexture(IplImage* src, IplImage* dst, IplImage* const* images, int count, int variant,
                     const EffectRegion* region);

}  // namespace faldrex
