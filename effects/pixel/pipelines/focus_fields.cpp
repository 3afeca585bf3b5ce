#include "pixel/pipelines/focus_fields.h"

#include "pt/numeric.h"

#include <cmath>
#include <cstdlib>

namespace faldrex {

int ApCircleFocus::eval(int x) const {
  const std::int64_t dx = std::int64_t(x) - cx;
  const float distance = float(std::sqrt(double(float(dx * dx + dy2))));
  // Saturated, so that a pixel far beyond the band stays fully blurred instead of wrapping round.
  return truncSaturate(float(distance * k)) - offset;
}

bool setApCircleFocus(ApCircleFocus& field, int cx, int cy, int innerRadius, int outerRadius) {
  if (outerRadius == innerRadius) return false;
  field.cx = cx;
  field.cy = cy;
  field.k = float(32768.0 / (double(outerRadius) - double(innerRadius)));
  field.offset = truncSaturate(float(float(innerRadius) * field.k));
  return true;
}

bool setApLineFocus(ApLineFocus& field, int x1, int y1, int x2, int y2, int innerDistance, int outerDistance) {
  const int dx = x2 - x1, dy = y2 - y1, d = outerDistance - innerDistance;
  if ((dx == 0 && dy == 0) || d == 0) return false;
  field.offset = (innerDistance << 15) / d;
  const double dx2 = double(dx) * dx, dy2 = double(dy) * dy;
  // The squared cosine is a fraction: it is taken in floating point, or every slanted line would
  // get a norm of 0 and never blur.
  field.steep = std::abs(dy) > std::abs(dx);
  const float cosine = float(std::sqrt(double(float((field.steep ? dy2 : dx2) / (dx2 + dy2)))));
  field.norm = int(double(cosine) * 32768.0 / d);
  if (field.steep) {
    field.slope = (dx << 15) / dy;
    field.intercept = x1 - ((y1 * field.slope) >> 15);
  } else {
    field.slope = (dy << 15) / dx;
    field.intercept = y1 - ((x1 * field.slope) >> 15);
  }
  return true;
}

}  // namespace faldrex
