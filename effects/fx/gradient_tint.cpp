/*
 * Lays a diagonal five-stop colour gradient over a partly desaturated picture in soft light. The
 * two public tints only supply stop tables; gradientTint does the work for both and calls
 * softLightByte once per channel. Values between the byte reads and the byte writes are integers
 * on a scale where 32768 stands for 1.0. Stops are stored as R, G, B while pixels are B, G, R, so
 * indexes are mirrored on the way in and out.
 */
#include "fx/byte_filters.h"
#include "fx/colour_effect.h"
#include "pixel/pipelines/kernel_setup.h"

#include <cmath>

namespace faldrex {

// Soft light of layer over base, both on the 32768 scale, returned as a byte. A layer of 16384
// leaves base as it is, a darker one pulls it toward its square and a lighter one toward its
// square root. With base 16384, layer 0 gives 64, layer 16384 gives 128 and layer 32768 gives 181.
int softLightByte(int layer, int base, const int* sqrtTable) {
  const int d = 2 * layer - 32768;
  const int u = d > 0 ? sqrtTable[base >> 7] - base : base - ((base * base) >> 15);
  return (((d * u) >> 15) + base) >> 7;
}

void gradientTint(IplImage* src, IplImage* dst, const int stops[5][3]) {
  // Images that fail the check or differ in size leave dst untouched.
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  int sqrtTable[256];
  for (int i = 0; i < 256; ++i) sqrtTable[i] = int(std::sqrt(i / 256.0) * 32768);
  // 70 % grey and 30 % colour; rows give R, G, B from R, G, B.
  static constexpr int kDesaturate[3][3] = {{16688, 13464, 2614}, {6858, 23294, 2614}, {6858, 13464, 12445}};
  // 64-bit because x * stepX + y * stepY comes close to 2^31 at the bottom right corner.
  const std::int64_t stepX = (std::int64_t(1) << 30) / src->width, stepY = (std::int64_t(1) << 30) / src->height;
  forEachPixel(src, [&](int x, int y) {
    const int t = int((x * stepX + y * stepY) >> 15);
    // t stays below 65536, so i is 0 to 3 and stops[i + 1] never passes the fifth stop. In a 256
    // by 256 picture, pixel (64, 0) gives t = 8192, halfway between the first two stops, and (128,
    // 128) gives t = 32768, exactly the middle stop.
    const int i = t >> 14, f = t & 16383;
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    // All three bytes are read before any is written, because each output channel mixes all of
    // them; this also lets src and dst be the same image.
    const int rgb[3] = {s[2], s[1], s[0]};
    for (int c = 0; c < 3; ++c) {
      const int layer = ((16384 - f) * stops[i][c] + f * stops[i + 1][c]) >> 14;
      // Each matrix row sums to at most 32767, so base stays below 32768 and base >> 7 stays
      // inside the 256-entry root table.
      const int base = (rgb[0] * kDesaturate[c][0] + rgb[1] * kDesaturate[c][1] + rgb[2] * kDesaturate[c][2]) >> 8;
      d[2 - c] = std::uint8_t(softLightByte(layer, base, sqrtTable));
    }
  });
}

void gradientTintBlueAmber(IplImage* src, IplImage* dst) {
  // From blue at the top left to amber at the bottom right. The middle stop is close to the
  // neutral 16384, so the diagonal between the other two corners changes little.
  static constexpr int kStops[5][3] = {{0, 0, 32768}, {8000, 7000, 24576}, {16000, 14000, 16384}, {24000, 21000, 8192}, {32000, 28000, 0}};
  gradientTint(src, dst, kStops);
}

void gradientTintSpectrum(IplImage* src, IplImage* dst) {
  // Blue, green, yellow, orange and red, with yellow on the diagonal between the other two
  // corners.
  static constexpr int kStops[5][3] = {{0, 8000, 25000}, {0, 32768, 0}, {32768, 32768, 0}, {32768, 8000, 0}, {32768, 0, 0}};
  gradientTint(src, dst, kStops);
}

}  // namespace faldrex
