#pragma once
// The colour-map renderer: every destination pixel sampled from the source (directly, or through a
// transform with optional chromatic aberration, optionally blended with a second source), then
// gains, lens fall-off, the technicolor mix, the colour stage, and an 8-bit BGR store.
#include "faldrex/faldrex.h"
#include "pt/color_map.h"
#include "pt/transform.h"

namespace faldrex {

// False, destination untouched, when the images do not fit together: a source that is not 8- or
// 16-bit three-channel, a destination that is not 8-bit three-channel, a second source of another
// element type or size, a direct render into a destination larger than the source, or a resampled
// source above 65536 pixels a side. False as well when the caller stops the pass through progress;
// the rows before the stopping row stay rendered.
bool applyMap(const IplImage* source, const IplImage* secondSource, IplImage* destination, const ColorMap& map,
              const Transform* transform, PtProgress* progress);

}  // namespace faldrex
