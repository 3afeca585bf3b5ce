/*
 * Turns the floating-point numbers of a preview request into the whole-number sizes and frame the
 * edit graph is given, with every conversion to int going through one saturating function.
 */
#include "preview_geometry.h"

#include <cmath>
#include <limits>

namespace Zal {

int truncatedToInt(double value) {
  // Casting NaN or an out-of-range double to int is undefined behaviour, so both cases are settled
  // before the cast.
  if (std::isnan(value)) return 0;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (value <= lowest) return std::numeric_limits<int>::min();
  if (value >= highest) return std::numeric_limits<int>::max();
  return int(value);
}

int previewSide(double requested) {
  const int side = truncatedToInt(requested);
  return side < 1 ? 2 : side;
}

QRect previewFrame(const QRectF& region, double zoom, double scale, int rotation, QSize cutSize) {
  const double x = region.x() / zoom, y = region.y() / zoom;
  const double w = region.width() / zoom, h = region.height() / zoom;
  const double cw = cutSize.width(), ch = cutSize.height();
  double left = x, top = y, frameWidth = cw, frameHeight = ch;
  switch (rotation) {
    case 90:
      // For a 400x300 cut and a region at x 50, y 20, width 100: left is 20, top is 400 - 50 - 100
      // = 250, inside a 300x400 frame.
      left = y, top = cw - x - w, frameWidth = ch, frameHeight = cw;
      break;
    case 180:
      left = cw - x - w, top = ch - y - h;
      break;
    case 270:
      left = ch - y - h, top = x, frameWidth = ch, frameHeight = cw;
      break;
    default:
      break;
  }
  return QRect(truncatedToInt(left * scale), truncatedToInt(top * scale), truncatedToInt(frameWidth * scale),
               truncatedToInt(frameHeight * scale));
}

}  // namespace Zal
