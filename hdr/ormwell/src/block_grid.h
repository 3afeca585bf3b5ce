// The grid of the block-histogram operator: n x n blocks whose last row and column absorb the
// remainder of the image.
#pragma once

#include <cstddef>

namespace ormwell {

struct BlockGrid {
  int width = 0;
  int height = 0;
  int n = 0;       // blocks per row and per column
  int bw = 0;      // width of a regular block
  int bh = 0;      // height of a regular block
  int lastW = 0;   // width of the blocks of the last column
  int lastH = 0;   // height of the blocks of the last row
  int P = 0;       // pixels of a regular block, w h / n^2
  int Q = 0;       // fine bins, about ten pixels each

  static BlockGrid forImage(int width, int height);

  int blockWidth(int c) const { return c == n - 1 ? lastW : bw; }
  int blockHeight(int r) const { return r == n - 1 ? lastH : bh; }
  bool regular(int r, int c) const { return r < n - 1 && c < n - 1; }
  int blocks() const { return n * n; }
  std::size_t pixels() const { return std::size_t(width) * std::size_t(height); }

  // Calls fn(j) with the row-major pixel index of every pixel of block (r, c).
  template <class Fn>
  void forEachPixel(int r, int c, Fn fn) const {
    const int y0 = r * bh, x0 = c * bw;
    for (int y = y0; y < y0 + blockHeight(r); ++y) {
      const std::size_t row = std::size_t(y) * std::size_t(width);
      for (int x = x0; x < x0 + blockWidth(c); ++x) fn(row + std::size_t(x));
    }
  }
};

}  // namespace ormwell
