#pragma once
// Focus fields of the aperture tilt-shift: per pixel, how far it lies outside the sharp zone, in Q15
// of the width of the transition band. Below 0 inside the sharp zone, 0 at its edge, 32768 at the
// outer edge of the band and more beyond. beginRow stores the row's part, eval gives the value of
// column x on that row.
#include <cstdint>

namespace faldrex {

// A sharp disc around (cx, cy).
struct ApCircleFocus {
  int cx = 0, cy = 0;
  int offset = 0;   // the inner radius on the field's scale
  float k = 0;      // field units per pixel of distance
  std::int64_t dy2 = 0;

  void beginRow(int y) {
    const std::int64_t dy = std::int64_t(y) - cy;
    dy2 = dy * dy;
  }
  int eval(int x) const;
};

// A sharp band along the line through two points. The distance is measured along the axis nearer
// to the line's normal (vertically for a flat line, horizontally for a steep one) and scaled by the
// cosine of the line's angle to that axis, which norm carries.
struct ApLineFocus {
  bool steep = false;
  int slope = 0;  // Q15: the change of the measured coordinate per unit of the other one
  int intercept = 0;
  int norm = 0;
  int offset = 0;  // the inner distance on the field's scale
  int y = 0;

  void beginRow(int row) { y = row; }
  int eval(int x) const {
    const int e = steep ? ((y * slope) >> 15) + intercept - x : ((x * slope) >> 15) + intercept - y;
    return (e < 0 ? -e : e) * norm - offset;
  }
};

// Both return false, and leave the field as it was, when the band has no width (outer equal to
// inner) or the two points of the line coincide: there is nothing to scale against.
bool setApCircleFocus(ApCircleFocus& field, int cx, int cy, int innerRadius, int outerRadius);
bool setApLineFocus(ApLineFocus& field, int x1, int y1, int x2, int y2, int innerDistance, int outerDistance);

}  // namespace faldrex
