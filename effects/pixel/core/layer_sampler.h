#pragma once
// Sampling a layer image at the full-picture position of the cursor: bilinear mixes of 8-bit BGR
// and BGRA texels, the LayerSampler node that prepares two layer rows per destination row, and
// the mask node that reads only a layer's alpha.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel.h"
#include "pixel/core/placement.h"
#include "pixel/core/region.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace faldrex {

namespace detail {
// Channel c of the texels at one column of two layer rows, mixed down by the row fraction f1 and
// kept as a whole byte value.
FALDREX_PIXEL_INLINE int verticalMix(const std::uint8_t* upper, const std::uint8_t* lower, int f1, int c) {
  return (upper[c] * (32768 - f1) + lower[c] * f1) >> 15;
}
// Two column values mixed across by the column fraction f2, before the final shift.
FALDREX_PIXEL_INLINE int horizontalSum(int left, int right, int f2) { return left * (32768 - f2) + right * f2; }
FALDREX_PIXEL_INLINE int colourFromSum(int sum) { return int(std::uint32_t(sum) >> 8); }
// Alpha is rounded up from 128 on, so that 255 reads as 32768 as bytesToPixel4 reads it.
FALDREX_PIXEL_INLINE int alphaFromSum(int sum) {
  if (sum >= 4194304) sum += 32768;
  return int(std::uint32_t(sum) >> 8);
}
FALDREX_PIXEL_INLINE int bilinearSum(const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                                     const std::uint8_t* p3, int f1, int f2, int c) {
  return horizontalSum(verticalMix(p0, p1, f1, c), verticalMix(p2, p3, f1, c), f2);
}
}  // namespace detail

namespace detail {
template <class P>
FALDREX_PIXEL_INLINE void bilinearColour(P& out, const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                                         const std::uint8_t* p3, int f1, int f2) {
  out.b = colourFromSum(bilinearSum(p0, p1, p2, p3, f1, f2, 0));
  out.g = colourFromSum(bilinearSum(p0, p1, p2, p3, f1, f2, 1));
  out.r = colourFromSum(bilinearSum(p0, p1, p2, p3, f1, f2, 2));
}
}  // namespace detail

// p0, p1: the two rows at the left column; p2, p3: at the right column; f1 the row fraction, f2 the
// column fraction. The result is the byte value in Q15 (0..32640).
FALDREX_PIXEL_INLINE void pxBilinearBgr8(PixelQ15& out, const std::uint8_t* p0, const std::uint8_t* p1,
                                         const std::uint8_t* p2, const std::uint8_t* p3, int f1, int f2) {
  detail::bilinearColour(out, p0, p1, p2, p3, f1, f2);
}

// The alpha byte of four BGRA texels: 255 everywhere gives 32768.
FALDREX_PIXEL_INLINE int pxBilinearAlpha(const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                                         const std::uint8_t* p3, int f1, int f2) {
  return detail::alphaFromSum(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 3));
}

FALDREX_PIXEL_INLINE void pxBilinearBgra8(PixelQ15A& out, const std::uint8_t* p0, const std::uint8_t* p1,
                                          const std::uint8_t* p2, const std::uint8_t* p3, int f1, int f2) {
  detail::bilinearColour(out, p0, p1, p2, p3, f1, f2);
  out.a = pxBilinearAlpha(p0, p1, p2, p3, f1, f2);
}

// How a layer position outside the layer is brought back inside: repeat the edge pixels, or
// repeat the whole layer (frame edges tiled along their length).
struct ClampToLayer {
  static int index(int v, int n) { return pxClampIndex(v, n); }
};
struct WrapAroundLayer {
  static int index(int v, int n) { return pxWrapIndex(v, n); }
};

// Samples the layer image of slot ImageSlot, placed by the TexturePlacement of slot PlacementSlot,
// at the cursor's full-picture position: a PixelQ15 for a BGR layer, a PixelQ15A for BGRA.
// Neighbouring destination pixels of an enlarged layer fall between the same two layer columns, so
// the sampler keeps the two rows mixed down at the last columns it used; the result is the same
// as pxBilinearBgr8 or pxBilinearBgra8 of the four texels.
template <std::size_t ImageSlot, std::size_t PlacementSlot, int Channels = 3, class Index = ClampToLayer>
struct LayerSampler {
  static_assert(Channels == 3 || Channels == 4);
  static constexpr bool kPixelLeaf = true;
  using Value = std::conditional_t<Channels == 4, PixelQ15A, PixelQ15>;

  const std::uint8_t* row0 = nullptr;
  const std::uint8_t* row1 = nullptr;
  int fracY = 0, xLimit = 0, layerWidth = 0, scaleX = 0, offsetX = 0;
  // The columns mixed down last: lastColumn and the one after it (none at the start of a row).
  int lastColumn = -2;
  int left[Channels] = {}, right[Channels] = {};

  template <class Args>
  void begin(Args&, const PixelCursor&) {}

  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const IplImage* layer = pxSlot<ImageSlot>(args);
    const TexturePlacement& p = pxSlot<PlacementSlot>(args);
    const int ty = Index::index(cursor.y * p.scaleY + p.offsetY, layer->height << 15);
    const int yi = ty >> 15;
    fracY = ty & 32767;
    const auto* data = reinterpret_cast<const std::uint8_t*>(layer->imageData);
    row0 = data + std::ptrdiff_t(layer->widthStep) * yi;
    row1 = data + std::ptrdiff_t(layer->widthStep) * Index::index(yi + 1, layer->height);
    xLimit = layer->width << 15;
    layerWidth = layer->width;
    scaleX = p.scaleX;
    offsetX = p.offsetX;
    lastColumn = -2;
  }

  // The four texels around the cursor's layer position and the two fractions between them.
  struct Texels {
    const std::uint8_t *p0, *p1, *p2, *p3;
    int fracY, fracX;
  };
  [[gnu::always_inline]] Texels texels(const PixelCursor& cursor) const {
    const int tx = Index::index(cursor.x * scaleX + offsetX, xLimit);
    const int xi = tx >> 15;
    const int x0 = Channels * xi, x1 = Channels * Index::index(xi + 1, layerWidth);
    return {row0 + x0, row1 + x0, row0 + x1, row1 + x1, fracY, tx & 32767};
  }

  template <class Args>
  [[gnu::always_inline]] void eval(Value& out, Args&, const PixelCursor& cursor) {
    const int tx = Index::index(cursor.x * scaleX + offsetX, xLimit);
    const int xi = tx >> 15, fracX = tx & 32767;
    if (xi != lastColumn) {
      if (xi == lastColumn + 1)
        std::copy_n(right, Channels, left);
      else
        mixColumn(xi, left);
      mixColumn(Index::index(xi + 1, layerWidth), right);
      lastColumn = xi;
    }
    out.b = detail::colourFromSum(detail::horizontalSum(left[0], right[0], fracX));
    out.g = detail::colourFromSum(detail::horizontalSum(left[1], right[1], fracX));
    out.r = detail::colourFromSum(detail::horizontalSum(left[2], right[2], fracX));
    if constexpr (Channels == 4) out.a = detail::alphaFromSum(detail::horizontalSum(left[3], right[3], fracX));
  }

 private:
  [[gnu::always_inline]] void mixColumn(int column, int* mixed) const {
    const std::uint8_t* upper = row0 + Channels * column;
    const std::uint8_t* lower = row1 + Channels * column;
    for (int c = 0; c < Channels; ++c) mixed[c] = detail::verticalMix(upper, lower, fracY, c);
  }
};

// The alpha of a BGRA layer, bilinear like LayerSampler, times Percent / 100: an opacity in Q15.
// Positions are kept inside the layer like LayerSampler's, so a mask smaller than two pixels on a
// side, or placed partly outside the picture, never reads outside the layer.
template <std::size_t ImageSlot, std::size_t PlacementSlot, int Percent>
struct AlphaMaskNode : LayerSampler<ImageSlot, PlacementSlot, 4> {
  using Value = int;

  template <class Args>
  void eval(int& out, Args&, const PixelCursor& cursor) const {
    const auto t = this->texels(cursor);
    out = (pxBilinearAlpha(t.p0, t.p1, t.p2, t.p3, t.fracY, t.fracX) * Percent) / 100;
  }
};

}  // namespace faldrex
