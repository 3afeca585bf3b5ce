#pragma once
// Colour matrices: the grey and identity matrices, the saturation mix between them and the
// channel mixer that turns a pixel into grey with chosen weights.
#include "pixel/core/pixel.h"

namespace faldrex {

// Every row the luma weights: the result is the pixel's luma in all three channels.
inline constexpr Matrix3Q15 kGreyMatrix{{9798, 19234, 3736, 9798, 19234, 3736, 9798, 19234, 3736}};
inline constexpr Matrix3Q15 kIdentityMatrix{{32768, 0, 0, 0, 32768, 0, 0, 0, 32768}};
// Half the identity plus half the grey matrix: colours halfway to grey.
inline constexpr Matrix3Q15 kHalfSaturation{{21283, 9617, 1868, 4899, 26001, 1868, 4899, 9617, 18252}};

// Each output channel from the input values before the step, with 32-bit products and sums.
inline void pxMatrixApply(PixelQ15& p, const Matrix3Q15& m) {
  const int r = p.r, g = p.g, b = p.b;
  p.r = (m.m[0] * r + m.m[1] * g + m.m[2] * b) >> 15;
  p.g = (m.m[3] * r + m.m[4] * g + m.m[5] * b) >> 15;
  p.b = (m.m[6] * r + m.m[7] * g + m.m[8] * b) >> 15;
}

// f = 1 gives the identity, f = 0 the grey matrix, f above 1 strengthens colours.
Matrix3Q15 pxSaturationMatrix(double f);

// Three equal rows of the given channel weights: a channel mixer into grey.
Matrix3Q15 pxMonoMixMatrix(float wr, float wg, float wb);

}  // namespace faldrex
