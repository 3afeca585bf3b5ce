#pragma once
// Straightforward, unoptimised forms of the colour-map render (direct sampling, no transform) and of
// the smoothing filter, written step by step with plain 64-bit arithmetic and divisions. The
// library's optimised renderer and filter must agree with them bit for bit.
#include "pt/color_map.h"
#include "pt/transform.h"

#include <opencv2/core/core_c.h>

namespace faldrex::testing {

// The colour stage of one form (mapFlags & 3) on a pixel in Q15.
void referenceColourStage(const ColorMap& map, int form, int& R, int& G, int& B);

// ptApplyMap without aberration: every destination pixel from the source pixel at the same place,
// or read bilinearly where `transform` takes it (blended with `second` when the map asks for it
// and it is given).
void referenceApplyMap(const IplImage* source, const IplImage* second, IplImage* destination, const ColorMap& map,
                       const Transform* transform = nullptr);

// ptSmoothFilterSP on 8-bit three-channel images of one size.
void referenceSmoothFilter(const IplImage* source, IplImage* destination, double radius, int amount, int threshold);

}  // namespace faldrex::testing
