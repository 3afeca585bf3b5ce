#pragma once
// Sampling a layer image at the full-picture position of the cursor: bilinear mixes of 8-bit BGR
// and BGRA texels, the LayerSampler node that prepares two layer rows per destination row, and
// the mask node that reads only a layer's alpha.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel.h"
#include "pixel/core/placement.h"
#include "pixel/core/region.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace faldrex {

namespace detail {
// One byte channel c of four texels: down the two rows at each column (keeping whole byte values),
// then across, leaving the sum before the final shift.
inline int bilinearSum(const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2, const std::uint8_t* p3,
                       int f1, int f2, int c) {
  const int left = (p0[c] * (32768 - f1) + p1[c] * f1) >> 15;
  const int right = (p2[c] * (32768 - f1) + p3[c] * f1) >> 15;
  return left * (32768 - f2) + right * f2;
}
}  // namespace detail

// p0, p1: the two rows at the left column; p2, p3: at the right column; f1 the row fraction, f2 the
// column fraction. The result is the byte value in Q15 (0..32640).
inline void pxBilinearBgr8(PixelQ15& out, const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                           const std::uint8_t* p3, int f1, int f2) {
  out.b = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 0)) >> 8);
  out.g = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 1)) >> 8);
  out.r = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 2)) >> 8);
}

// The alpha byte mixed like a colour byte, rounded up from 128 on so that 255 reads as 32768.
inline int pxBilinearAlpha(const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                           const std::uint8_t* p3, int f1, int f2) {
  int sum = detail::bilinearSum(p0, p1, p2, p3, f1, f2, 3);
  if (sum >= 4194304) sum += 32768;
  return int(std::uint32_t(sum) >> 8);
}

inline void pxBilinearBgra8(PixelQ15A& out, const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                            const std::uint8_t* p3, int f1, int f2) {
  out.b = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 0)) >> 8);
  out.g = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 1)) >> 8);
  out.r = int(std::uint32_t(detail::bilinearSum(p0, p1, p2, p3, f1, f2, 2)) >> 8);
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
template <std::size_t ImageSlot, std::size_t PlacementSlot, int Channels = 3, class Index = ClampToLayer>
struct LayerSampler {
  static_assert(Channels == 3 || Channels == 4);
  using Value = std::conditional_t<Channels == 4, PixelQ15A, PixelQ15>;

  const std::uint8_t* row0 = nullptr;
  const std::uint8_t* row1 = nullptr;
  int fracY = 0, xLimit = 0, layerWidth = 0, scaleX = 0, offsetX = 0;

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
  }

  // The four texels around the cursor's layer position and the two fractions between them.
  struct Texels {
    const std::uint8_t *p0, *p1, *p2, *p3;
    int fracY, fracX;
  };
  Texels texels(const PixelCursor& cursor) const {
    const int tx = Index::index(cursor.x * scaleX + offsetX, xLimit);
    const int xi = tx >> 15;
    const int x0 = Channels * xi, x1 = Channels * Index::index(xi + 1, layerWidth);
    return {row0 + x0, row1 + x0, row0 + x1, row1 + x1, fracY, tx & 32767};
  }

  template <class Args>
  void eval(Value& out, Args&, const PixelCursor& cursor) const {
    const Texels t = texels(cursor);
    if constexpr (Channels == 4)
      pxBilinearBgra8(out, t.p0, t.p1, t.p2, t.p3, t.fracY, t.fracX);
    else
      pxBilinearBgr8(out, t.p0, t.p1, t.p2, t.p3, t.fracY, t.fracX);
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
