/*
 * Supplies helpers for checks on pictures: a repeatable noise image, a reference for the trip
 * through the transfer tables, a sharpness measure and a comparison limited to chosen pixels.
 */
#include "focus_checks.h"

#include "pixel/pipelines/transfer_curve.h"

#include <gtest/gtest.h>

namespace faldrex::testing {

// Hashes the position, so every call yields the same picture. Using c + 1 keeps the first sample
// at 0, 0 from hashing to 0.
IplPtr noisePicture(int width, int height) {
  return makeImage(width, height, IPL_DEPTH_8U, 3, [](int x, int y, int c) {
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ std::uint32_t(c + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return int((h ^ (h >> 15)) & 255);
  });
}

IplPtr roundTrip(const IplImage* src) {
  const TransferCurve curve = pxSrgbTransferCurve();
  const LinearizeTable in = makeLinearizeTable(curve);
  const DelinearizeTable out = makeDelinearizeTable(curve);
  return makeImage(src->width, src->height, IPL_DEPTH_8U, 3,
                   [&](int x, int y, int c) { return out[in[std::size_t(sampleAt(src, x, y, c))]]; });
}

// Sums the squared Laplacian of channel 1. Skipping the outermost pixels keeps all reads inside
// rect; a flat area gives 0, and a lone pixel 10 brighter gives 40 * 40 + 4 * 100 = 2000.
double laplacianEnergy(const IplImage* image, const cv::Rect& rect) {
  double energy = 0;
  for (int y = rect.y + 1; y < rect.y + rect.height - 1; ++y)
    for (int x = rect.x + 1; x < rect.x + rect.width - 1; ++x) {
      const double l = 4.0 * sampleAt(image, x, y, 1) - sampleAt(image, x - 1, y, 1) - sampleAt(image, x + 1, y, 1) -
                       sampleAt(image, x, y - 1, 1) - sampleAt(image, x, y + 1, 1);
      energy += l * l;
    }
  return energy;
}

// Stops at the first difference to keep the log short. The returned count lets a caller confirm
// that the condition selected any pixels; b must be at least as large as a.
int expectSameWhere(const IplImage* a, const IplImage* b, const std::function<bool(int, int)>& where) {
  int count = 0;
  for (int y = 0; y < a->height; ++y)
    for (int x = 0; x < a->width; ++x) {
      if (!where(x, y)) continue;
      ++count;
      for (int c = 0; c < 3; ++c) {
        const int sa = sampleAt(a, x, y, c), sb = sampleAt(b, x, y, c);
        if (sa != sb) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << sa << " != " << sb;
          return count;
        }
      }
    }
  return count;
}

}  // namespace faldrex::testing
