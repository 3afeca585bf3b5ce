/*
 * Builds predictable 8-bit test pictures, runs effect kernels on them and compares the results
 * sample by sample. A kernel gets a source, a destination and a region, which is null when the
 * source is the whole picture. The tile check takes its reference from rendered and then runs the
 * same kernel piece by piece. The pixel checks use ASSERT in void helpers, so a mismatch ends the
 * helper but not the test that called it.
 */
#include "fixtures.h"

#include "pixel/core/channel_luts.h"
#include "pixel/core/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace faldrex::testing {

IplPtr colourful(int width, int height, int channels) {
  // The x * y term changes the horizontal step from row to row. At (2, 1) blue is 74 + 23 + 6 =
  // 103 and alpha is 46 + 5 = 51.
  return makeImage(width, height, IPL_DEPTH_8U, channels, [](int x, int y, int c) {
    return c == 3 ? (x * 23 + y * 5) % 256 : (x * 37 + y * 23 + c * 71 + x * y * 3) % 256;
  });
}

IplPtr flat(int width, int height, std::array<int, 4> bytes) {
  // A negative fourth byte asks for three channels, and is then never read as a sample.
  const int channels = bytes[3] < 0 ? 3 : 4;
  return makeImage(width, height, IPL_DEPTH_8U, channels, [=](int, int, int c) { return bytes[std::size_t(c)]; });
}

Bgr bgrAt(const IplImage* image, int x, int y) {
  return {sampleAt(image, x, y, 0), sampleAt(image, x, y, 1), sampleAt(image, x, y, 2)};
}

IplPtr rendered(const IplImage* picture, const KernelFn& kernel, const EffectRegion* region) {
  IplPtr out = makeImage(picture->width, picture->height, IPL_DEPTH_8U, picture->nChannels);
  kernel(const_cast<IplImage*>(picture), out.get(), region);
  return out;
}

void expectThroughCurves(const IplImage* out, const IplImage* in, CurvePreset preset, const std::string& what) {
  ChannelLuts luts;
  // The tables work on bytes shifted left by 7 (255 becomes 32640), so the result is clamped
  // before it is shifted back.
  pxCurveSetToLuts(luts, preset());
  for (int y = 0; y < in->height; ++y)
    for (int x = 0; x < in->width; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(sampleAt(out, x, y, c), pxClampQ15(pxLutLookup(luts[c], sampleAt(in, x, y, c) << 7)) >> 7)
            << what << " at " << x << "," << y << " channel " << c;
}

void expectTilesMatchWhole(const std::string& what, const IplImage* picture, const KernelFn& kernel) {
  // The + 1 lets three columns and two rows cover any size: 29 x 19 gives widths 10, 10, 9 and
  // heights 10, 9.
  const int w = picture->width, h = picture->height, tileW = w / 3 + 1, tileH = h / 2 + 1;
  IplPtr whole = rendered(picture, kernel);
  // A kernel that merely copied its input would pass the tile comparison, so a visible change is
  // required first.
  EXPECT_NE(rawBytes(whole.get()), rawBytes(picture)) << what << " changes nothing";
  for (int y0 = 0; y0 < h; y0 += tileH)
    for (int x0 = 0; x0 < w; x0 += tileW) {
      const int tw = std::min(tileW, w - x0), th = std::min(tileH, h - y0);
      IplPtr tile = makeImage(tw, th, IPL_DEPTH_8U, picture->nChannels,
                              [&](int x, int y, int c) { return sampleAt(picture, x0 + x, y0 + y, c); });
      const EffectRegion region{const_cast<IplImage*>(picture), x0, y0, w, h};
      kernel(tile.get(), tile.get(), &region);
      for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
          for (int c = 0; c < picture->nChannels; ++c)
            ASSERT_EQ(sampleAt(tile.get(), x, y, c), sampleAt(whole.get(), x0 + x, y0 + y, c))
                << what << ": tile at " << x0 << "," << y0 << ", pixel " << x << "," << y << " channel " << c;
    }
}

}  // namespace faldrex::testing
