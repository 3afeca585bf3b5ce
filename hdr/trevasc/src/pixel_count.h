#pragma once

#include <climits>

namespace trevasc {

// width x height, or 0 when a side is not positive or the product does not fit an int.
inline int pixelCount(int width, int height) {
  if (width <= 0 || height <= 0 || width > INT_MAX / height) return 0;
  return width * height;
}

}  // namespace trevasc
