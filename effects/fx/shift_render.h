#pragma once
// Rendering from a prepared tilt-shift state: per pixel an amount of blur, from 0 (the sharp level
// 0) to 32767 (the top level), by which two neighbouring levels are mixed; the result goes back to
// 8-bit sRGB in dst.
#include "faldrex/faldrex.h"
#include "fx/shift_levels.h"

namespace faldrex {

// Whether dst can be rendered: 8-bit with three channels, and without a region of the source's
// size, with one lying inside the region's full picture.
bool shiftDestinationFits(const TiltShiftState& state, const IplImage* dst, const EffectRegion* region);

// A sharp disc of innerRadius around (cx, cy), fully blurred from outerRadius on. preserve false
// (and no region) composes the result inside level 0, which later renders then start from.
void renderShiftRound(TiltShiftState& state, IplImage& dst, float strength, int cx, int cy, int innerRadius,
                      int outerRadius, const EffectRegion* region, bool preserve);

// A sharp band of innerDistance along the line through (x1, y1) and (x2, y2), fully blurred from
// outerDistance on.
void renderShiftLine(TiltShiftState& state, IplImage& dst, float strength, int x1, int y1, int x2, int y2,
                     int innerDistance, int outerDistance, const EffectRegion* region, bool preserve);

// The full blur of strength everywhere.
void renderShiftBlur(TiltShiftState& state, IplImage& dst, float strength, const EffectRegion* region);

}  // namespace faldrex
