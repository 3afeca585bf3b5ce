#pragma once
// The effects that lay up to three layer images over a photograph through a fixed stack of tone
// curves and blends: glimmer (variants 1 to 4), pervol (1 to 3), beattle (1 to 5) and strumo (1 to
// 5). Every layer is stretched over the full picture. src and dst are 8-bit BGR, dst no larger than
// src, and src == dst is allowed; with a region, dst is that part of the region's full picture.
// Each kernel returns 0 once dst is written. A variant outside the effect's set (glimmer, pervol),
// images it cannot read, or a layer the variant reads that is missing or has the wrong channel
// count, leave dst untouched and return -1.
#include "faldrex/faldrex.h"

namespace faldrex {

// Layer 1 BGRA in every variant; layer 2 BGR; layer 3 BGR in variant 1, BGRA in 2 and 3, unread in 4.
int applyGlimmer(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                 const EffectRegion* region);

// Layers 1 and 2 BGR; layer 3 BGRA, read by variant 3 only.
int applyPervol(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                const EffectRegion* region);

// Layer 1 BGR; layer 2 BGRA (a colour layer in variant 2, an alpha mask in the others); layer 3 BGR,
// read by variants 1 and 5. Every number other than 1 to 5 runs variant 2.
int applyBeattle(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                 const EffectRegion* region);

// Layer 1 BGRA; layer 2 BGRA in variant 3, BGR in variant 4, unread in the others. Every number
// other than 1 to 5 runs variant 1.
int applyStrumo(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* dst, int variant,
                const EffectRegion* region);

}  // namespace faldrex
