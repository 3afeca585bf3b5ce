/*
 * Builds the turned image by walking the destination in row order and pulling each pixel's three
 * bytes from the source position that one of eight turn-and-mirror cases gives.
 */
#include "pt/rotate_clone.h"

#include "pt/image_checks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace faldrex {

IplImage* rotateClone(const IplImage* source, int orientation, int mirror) {
  if (!isImage(source, IPL_DEPTH_8U, 3)) return nullptr;
  // The C++ remainder keeps the sign, so 4 is added before the second modulo: -1 gives -1, then 3.
  const int k = ((orientation % 4) + 4) % 4;
  const bool odd = k % 2 == 1;
  const int W = odd ? source->height : source->width, H = odd ? source->width : source->height;
  IplImage* out = cvCreateImage(cvSize(W, H), IPL_DEPTH_8U, 3);
  // The source column and row of destination pixel (x, y).
  const auto from = [&](int x, int y) -> std::pair<int, int> {
    // Cases 4 to 7 are cases 0 to 3 with x replaced by W - 1 - x, so the mirror acts after the
    // turn.
    switch (k + (mirror ? 4 : 0)) {
      case 0: return {x, y};
      case 1: return {y, W - 1 - x};
      case 2: return {W - 1 - x, H - 1 - y};
      case 3: return {H - 1 - y, x};
      case 4: return {W - 1 - x, y};
      case 5: return {y, x};
      case 6: return {x, H - 1 - y};
      default: return {H - 1 - y, W - 1 - x};
    }
  };
  for (int y = 0; y < H; ++y) {
    auto* dst = reinterpret_cast<std::uint8_t*>(out->imageData + std::ptrdiff_t(out->widthStep) * y);
    for (int x = 0; x < W; ++x) {
      const auto [sx, sy] = from(x, y);
      const auto* src = reinterpret_cast<const std::uint8_t*>(source->imageData + std::ptrdiff_t(source->widthStep) * sy);
      std::copy_n(src + 3 * sx, 3, dst + 3 * x);
    }
  }
  return out;
}

}  // namespace faldrex
