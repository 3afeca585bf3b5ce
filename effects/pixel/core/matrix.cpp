/*
 * Turns floating-point factors into Q15 matrices, truncating each entry toward zero.
 */
#include "pixel/core/matrix.h"

namespace faldrex {

Matrix3Q15 pxSaturationMatrix(double f) {
  Matrix3Q15 out;
  // With f = 0.5 entry 0 is 4899 + 16384 = 21283, as in kHalfSaturation.
  for (int k = 0; k < 9; ++k) out.m[k] = int(kGreyMatrix.m[k] * (1.0 - f) + kIdentityMatrix.m[k] * f);
  return out;
}

Matrix3Q15 pxMonoMixMatrix(float wr, float wg, float wb) {
  const int row[3] = {int(double(wr) * 32768.0), int(double(wg) * 32768.0), int(double(wb) * 32768.0)};
  Matrix3Q15 out;
  for (int k = 0; k < 9; ++k) out.m[k] = row[k % 3];
  return out;
}

}  // namespace faldrex
