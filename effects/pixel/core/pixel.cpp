#include "pixel/core/pixel.h"

namespace faldrex {

void pxRgbToHsv(HsvQ15& out, const PixelQ15& in) {
  const int r = in.r, g = in.g, b = in.b;
  int v, d, hue;
  if (g < b) {
    if (g > r) {
      v = b, d = b - r, hue = ((b - g) << 12) / d + 12288;
    } else if (b <= r) {
      v = r, d = r - g, hue = ((r - b) << 12) / d + 20480;
    } else {
      v = b, d = b - g, hue = ((r - g) << 12) / d + 16384;
    }
  } else if (r > g) {
    v = r, d = r - b, hue = ((g - b) << 12) / d;
  } else if (r > b) {
    v = g, d = g - b, hue = ((g - r) << 12) / d + 4096;
  } else if (g > r) {
    v = g, d = g - r, hue = ((b - r) << 12) / d + 8192;
  } else {
    out = {0, 0, r};
    return;
  }
  // Only a negative channel, outside the contract, can leave the largest channel at or below 0;
  // such a pixel counts as unsaturated rather than dividing by zero.
  out = {hue, v > 0 ? (d << 15) / v : 0, v};
}

void pxHsvToRgb(PixelQ15& out, const HsvQ15& in) {
  const int v = in.v;
  const int c = (v * in.s) >> 15;
  const int step = ((in.hue & 4095) * c) >> 12;
  const int rising = step + (v - c), falling = v - step, low = v - c;
  switch (in.hue >> 12) {
    case 0: out = {v, rising, low}; break;
    case 1: out = {falling, v, low}; break;
    case 2: out = {low, v, rising}; break;
    case 3: out = {low, falling, v}; break;
    case 4: out = {rising, low, v}; break;
    default: out = {v, low, falling}; break;
  }
}

}  // namespace faldrex
