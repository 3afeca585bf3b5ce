#pragma once
// Thresholded smoothing and sharpening: each destination sample moves toward (negative amount) or
// away from (positive amount) a Gaussian blur of the source; differences up to the threshold are
// left alone and larger ones weakened by the same amount.
#include "faldrex/faldrex.h"

namespace faldrex {

// Number of taps on each side of the centre for a radius (the Gaussian's standard deviation).
int smoothKernelHalf(double radius);

// Q15 weights of the 2 * half + 1 taps, truncated and not renormalised.
void smoothKernelWeights(double radius, int half, int* weights);

// True when the filter ran or had nothing to do (amount 0, radius 0.1 or less, threshold 256 or
// more); false when cancelled through progress, or when the images are not 8-bit three-channel
// images of one size (nothing touched then). The whole image is filtered, whatever its region of
// interest.
bool smoothFilter(const IplImage* source, IplImage* destination, double radius, int amount, int threshold,
                  PtProgress* progress);

}  // namespace faldrex
