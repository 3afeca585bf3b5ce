/*
 * Expands five samples per channel into full 256-entry tables, then maps pictures through them
 * byte by byte. Segment gradients come first, knot slopes are derived from them, and each segment
 * is then filled on its own.
 */
#include "fx/tone_tables.h"

#include "fx/byte_filters.h"

#include <cmath>

namespace faldrex {

ToneTable toneTableFromSamples(const ToneSamples& y) {
  static constexpr int kX[5] = {0, 64, 128, 192, 255};
  double secant[4], slope[5];
  for (int k = 0; k < 4; ++k) secant[k] = double(y[k + 1] - y[k]) / (kX[k + 1] - kX[k]);
  // Slopes of a monotone cubic (weighted harmonic means of rising neighbours, 0 next to a segment
  // that does not rise), so that no rising segment overshoots its samples.
  slope[0] = secant[0] > 0 ? secant[0] : 0;
  slope[4] = secant[3] > 0 ? secant[3] : 0;
  for (int k = 1; k < 4; ++k) {
    // Also keeps zero gradients out of the divisions below.
    if (secant[k - 1] <= 0 || secant[k] <= 0) {
      slope[k] = 0;
      continue;
    }
    const double h0 = kX[k] - kX[k - 1], h1 = kX[k + 1] - kX[k];
    const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
    // With samples 0, 71, 205 at 64, 128, 192 the gradients are 1.11 and 2.09, and the slope at
    // 128 is about 1.45, below their plain mean of 1.60.
    slope[k] = (w0 + w1) / (w0 / secant[k - 1] + w1 / secant[k]);
  }
  ToneTable table{};
  for (int k = 0; k < 4; ++k) {
    const double h = kX[k + 1] - kX[k];
    // Inner knots are written twice, by both neighbouring segments, with the same sample value.
    for (int x = kX[k]; x <= kX[k + 1]; ++x) {
      const double t = (x - kX[k]) / h;
      double v;
      if (secant[k] > 0) {
        const double t2 = t * t, t3 = t2 * t;
        v = (2 * t3 - 3 * t2 + 1) * y[k] + (t3 - 2 * t2 + t) * h * slope[k] + (-2 * t3 + 3 * t2) * y[k + 1] +
            (t3 - t2) * h * slope[k + 1];
      } else {
        v = y[k] + (y[k + 1] - y[k]) * t;
      }
      table[std::size_t(x)] = std::uint8_t(clampByte(int(std::lround(v))));
    }
  }
  return table;
}

ToneTables buildToneTables(const ToneSet& set) {
  return {toneTableFromSamples(set.r), toneTableFromSamples(set.g), toneTableFromSamples(set.b)};
}

// Tables are named by colour but pixels are stored blue first, hence the crossed order.
void applyToneTables(const IplImage* src, IplImage* dst, const ToneTables& t) {
  forEachPixel(src, [&](int x, int y) {
    const std::uint8_t* s = bytesAt(src, x, y);
    std::uint8_t* d = bytesAt(dst, x, y);
    d[0] = t.b[s[0]];
    d[1] = t.g[s[1]];
    d[2] = t.r[s[2]];
  });
}

}  // namespace faldrex
