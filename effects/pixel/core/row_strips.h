#pragma once
// Work on a picture spread over the cores in strips of whole rows. Every effect computes each
// output row from inputs that no strip writes, so the strips are independent and the bytes are the
// same on one core as on many.
#include "parallel_for.h"

#include <algorithm>
#include <cstdint>

namespace faldrex {

// How many strips forRowStrips cuts a picture of rows x rowPixels into. A strip of fewer pixels
// costs more to hand over than to compute; more strips than the most only add hand-overs, while a
// few per core let the cores that are free take the work of busy ones.
inline int rowStripCount(int rows, int rowPixels) {
  constexpr std::int64_t kPixelsPerStrip = 16384;
  constexpr int kMostStrips = 64;
  const std::int64_t pixels = std::int64_t(std::max(rows, 0)) * std::max(rowPixels, 1);
  return int(std::max<std::int64_t>(1, std::min<std::int64_t>({pixels / kPixelsPerStrip, rows, kMostStrips})));
}

// Calls body(first, end) for consecutive runs of rows that together cover [0, rows), on all cores
// when the picture is large enough to repay the hand-over, else once on the calling thread. A
// strip writes only its own rows of the output.
template <class Body>
void forRowStrips(int rows, int rowPixels, Body body) {
  if (rows <= 0) return;
  const int strips = rowStripCount(rows, rowPixels);
  if (strips == 1) {
    body(0, rows);
    return;
  }
  tarnwick::parallelFor(strips, [&](int s) {
    body(int(std::int64_t(rows) * s / strips), int(std::int64_t(rows) * (s + 1) / strips));
  });
}

}  // namespace faldrex
