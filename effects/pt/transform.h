#pragma once
// The affine frame transform: where the source image lies in a larger frame, and a 2 x 3 Q15
// matrix from output pixel coordinates to frame coordinates.
#include <cstdint>

// The record behind the opaque handle of the C interface; fields in this order.
struct Transform {
  std::int32_t x, y;           // the source's top-left pixel inside the frame
  std::int32_t width, height;  // the frame; its centre is the centre of lens fall-off and aberration
  std::int32_t a, b, tx;       // first matrix row, Q15
  std::int32_t c, d, ty;       // second matrix row, Q15
};

namespace faldrex {

Transform* newTransform(int x, int y, int width, int height);

// Each step composes on the right: it acts on the output coordinates before everything already in
// the transform. Non-finite arguments, and a scale factor of 0, leave the transform unchanged;
// coefficients saturate at the 32-bit range.
void transformShift(Transform& t, float dx, float dy);
void transformRotate(Transform& t, float angle);
void transformScale(Transform& t, float sx, float sy);

}  // namespace faldrex
