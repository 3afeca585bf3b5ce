/*
 * Compares tiled rendering with rendering in one go, sample by sample for a render callback and as
 * joined bytes for an effect kernel. Both walk a grid whose last column and row are cut to what is
 * left of the picture.
 */
#include "tiles.h"

#include "ipl_image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace faldrex::testing {

void expectTilesMatchWhole(int width, int height, int depth, const RenderFn& render) {
  IplPtr whole = makeImage(width, height, depth, 3);
  RegionRect none;
  render(whole.get(), pxRegionInit(none, false));
  // For 240 x 160 this gives columns of 81, 81 and 78 and rows of 81 and 79.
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

void expectKernelTilesMatchWhole(const std::string& what, const KernelFn& kernel) {
  const int w = 29, h = 19;
  // Values stay between 10 and 239, away from pure black and white.
  IplPtr picture = makeImage(w, h, IPL_DEPTH_8U, 3, [](int x, int y, int c) { return (x * 9 + y * 14 + c * 70) % 230 + 10; });
  IplPtr whole = makeImage(w, h);
  ASSERT_EQ(kernel(picture.get(), whole.get(), nullptr), 0) << what;
  IplPtr tiled = makeImage(w, h);
  for (int y = 0; y < h; y += 7)
    for (int x = 0; x < w; x += 11) {
      const cv::Rect cell(x, y, std::min(11, w - x), std::min(7, h - y));
      // The clone matters: the kernel overwrites its tile, while the region still names the
      // original picture, which must stay unchanged for later tiles.
      IplPtr tile = fromMat(asMat(picture.get())(cell).clone());
      const EffectRegion region{picture.get(), x, y, w, h};
      ASSERT_EQ(kernel(tile.get(), tile.get(), &region), 0) << what;
      asMat(tile.get()).copyTo(asMat(tiled.get())(cell));
    }
  EXPECT_EQ(rawBytes(tiled.get()), rawBytes(whole.get())) << what;
  EXPECT_NE(rawBytes(whole.get()), rawBytes(picture.get())) << what;
}

}  // namespace faldrex::testing
