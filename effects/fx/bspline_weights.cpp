#include "fx/bspline_weights.h"

namespace faldrex {

namespace {

// The two pieces of the cubic B-spline at t / 256, scaled to 65536; the constants are 4/3 and
// 2/3 of 2^24, truncated.
int outerPiece(int t) { return ((t * t * 256) + 22369621 - (t * 131072) - (t * t * t) / 6) >> 8; }
int innerPiece(int t) { return ((t * t * t) / 2 + 11184810 - t * t * 256) >> 8; }

}  // namespace

BsplineTable::BsplineTable() {
  for (int p = 0; p <= 128; ++p) {
    const int w0 = outerPiece(p + 256), w2 = innerPiece(256 - p), w3 = outerPiece(512 - p);
    int w1 = innerPiece(p);
    // Truncation loses a little; the centre weight takes it, so that a flat signal stays flat.
    w1 += 65536 - (w0 + w1 + w2 + w3);
    rows_[std::size_t(p)] = {std::uint16_t(w0), std::uint16_t(w1), std::uint16_t(w2), std::uint16_t(w3)};
  }
  for (int p = 0; p < 256; ++p) {
    const auto& r = rows_[std::size_t(p <= 128 ? p : 256 - p)];
    all_[std::size_t(p)] = p <= 128 ? BsplineWeights{r[0], r[1], r[2], r[3]} : BsplineWeights{r[3], r[2], r[1], r[0]};
  }
}

}  // namespace faldrex
