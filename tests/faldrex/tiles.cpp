#include "tiles.h"

#include "ipl_image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace faldrex::testing {

void expectTilesMatchWhole(int width, int height, int depth, const RenderFn& render) {
  IplPtr whole = makeImage(width, height, depth, 3);
  RegionRect none;
  render(whole.get(), pxRegionInit(none, false));
  const int tileW = width / 3 + 1, tileH = height / 2 + 1;
  for (int y0 = 0; y0 < height; y0 += tileH)
    for (int x0 = 0; x0 < width; x0 += tileW) {
      IplPtr tile = makeImage(std::min(tileW, width - x0), std::min(tileH, height - y0), depth, 3);
      RegionRect region;
      render(tile.get(), pxRegionMake(region, x0, y0, width, height));
      for (int y = 0; y < tile->height; ++y)
        for (int x = 0; x < tile->width; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_EQ(sampleAt(tile.get(), x, y, c), sampleAt(whole.get(), x0 + x, y0 + y, c))
                << "tile at " << x0 << ", " << y0 << ": pixel " << x << ", " << y << " channel " << c;
    }
}

}  // namespace faldrex::testing
