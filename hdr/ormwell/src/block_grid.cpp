/*
 * Derives the block count from the shorter image side, then block and bin sizes from that count.
 */
#include "block_grid.h"

#include <algorithm>

namespace ormwell {

BlockGrid BlockGrid::forImage(int width, int height) {
  BlockGrid g;
  g.width = width;
  g.height = height;
  g.n = std::max(5, int((std::min(width, height) - 512) / 512.0 * 16 + 32));
  g.bw = width / g.n;
  g.bh = height / g.n;
  // Width 1000 in 47 blocks gives bw 21 and a last column of 34.
  g.lastW = width - (g.n - 1) * g.bw;
  g.lastH = height - (g.n - 1) * g.bh;
  const double perBlock = double(width) * double(height) / (double(g.n) * double(g.n));
  g.P = int(perBlock);
  g.Q = std::max(1, int(perBlock / 10));
  return g;
}

}  // namespace ormwell
