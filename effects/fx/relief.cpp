/*
 * Embosses an 8-bit BGR picture by treating its brightness as a height field: the slope at each
 * inner pixel, taken from its eight neighbours, is lit from one diagonal. The result is a grey
 * level, or in colour mode a factor on the pixel's own colour. Because the luma is buffered first,
 * src and dst may be the same image. The outermost pixels lack a full neighbourhood and are filled
 * last, from finished ones.
 */
#include "fx/byte_filters.h"
#include "fx/colour_effect.h"
#include "pixel/pipelines/kernel_setup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace faldrex {

namespace {

// Row 0 and row H - 1 repeat their inner neighbours, then column 0 and column W - 1 theirs.
void copyBorders(IplImage* image) {
  const int w = image->width, h = image->height, rowBytes = w * 3;
  std::copy_n(bytesAt(image, 0, 1), rowBytes, bytesAt(image, 0, 0));
  std::copy_n(bytesAt(image, 0, h - 2), rowBytes, bytesAt(image, 0, h - 1));
  for (int y = 0; y < h; ++y) {
    std::copy_n(bytesAt(image, 1, y), 3, bytesAt(image, 0, y));
    std::copy_n(bytesAt(image, w - 2, y), 3, bytesAt(image, w - 1, y));
  }
}

}  // namespace

void applyRelief(IplImage* src, IplImage* dst, float steepness, bool colourMode) {
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  const int w = src->width, h = src->height;
  if (w < 3 || h < 3) {
    if (src != dst) cvCopy(src, dst);
    return;
  }
  // Steepness below 1 counts as 1, so k is at most 16384 and the sum of squares below fits an int.
  // A greater steepness shrinks k and makes the slopes weigh more.
  const int k = int(16384.0f / std::max(steepness, 1.0f));
  // The luma of the whole input first, so that written pixels are never read as neighbours.
  std::vector<int> luma(std::size_t(w) * h);
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* p = bytesAt(src, x, y);
    // The weights add up to 32768, so the shift by 10 keeps five fraction bits: white gives 255 *
    // 32 = 8160.
    luma[std::size_t(y) * w + x] = (9798 * p[2] + 19234 * p[1] + 3736 * p[0]) >> 10;
  });
  const auto L = [&](int x, int y) { return luma[std::size_t(y) * w + x]; };
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      const int dy = L(x - 1, y - 1) + L(x, y - 1) + L(x + 1, y - 1) - L(x - 1, y + 1) - L(x, y + 1) - L(x + 1, y + 1);
      const int dx = L(x - 1, y - 1) + L(x - 1, y) + L(x - 1, y + 1) - L(x + 1, y - 1) - L(x + 1, y) - L(x + 1, y + 1);
      const int s = dx + dy + k;
      const float q = std::sqrt(float(dx * dx + dy * dy + k * k));
      const std::uint8_t* in = bytesAt(src, x, y);
      std::uint8_t* out = bytesAt(dst, x, y);
      if (colourMode) {
        const int f = s > 0 ? int(float(s) * 2355.353515625f / q) : 0;
        for (int c = 0; c < 3; ++c) out[c] = std::uint8_t((in[c] * f) >> 12);
      } else {
        // s / q cannot exceed the square root of 3, which keeps g at 254 or below. A flat area has
        // s = q = k and gives 147.
        const int g = s > 0 ? int(float(s) * 147.2095947265625f / q) : 0;
        out[0] = out[1] = out[2] = std::uint8_t(g);
      }
    }
  copyBorders(dst);
}

}  // namespace faldrex
