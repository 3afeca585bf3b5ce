#pragma once
// The blend-mode loops a row at a time: for every destination pixel the same values as the run
// loop of a BlendNode (base reader, LayerSampler, opacity, wrapper, store), with the work cut so
// that the compiler can take many pixels at once. Where each destination column samples the layer
// is the same on every row and is found once per run; per row the two layer rows are mixed down
// once per layer column; per block of pixels the layer samples, the base pixels, the blend and the
// stores each run over the whole block. Strips of rows run on all cores.
#include "pixel/blend/blend_modes.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/row_strips.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace faldrex::blend_rows {

inline constexpr int kBlock = 64;

// The members of kBlock pixel values, an array each.
template <class V>
struct Block;

template <>
struct Block<PixelQ15> {
  alignas(32) int r[kBlock], g[kBlock], b[kBlock];
  FALDREX_PIXEL_INLINE PixelQ15 get(int i) const { return {r[i], g[i], b[i]}; }
  FALDREX_PIXEL_INLINE void set(int i, const PixelQ15& p) { r[i] = p.r, g[i] = p.g, b[i] = p.b; }
};

template <>
struct Block<PixelQ15A> {
  alignas(32) int r[kBlock], g[kBlock], b[kBlock], a[kBlock];
  FALDREX_PIXEL_INLINE PixelQ15A get(int i) const { return {r[i], g[i], b[i], a[i]}; }
  FALDREX_PIXEL_INLINE void set(int i, const PixelQ15A& p) { r[i] = p.r, g[i] = p.g, b[i] = p.b, a[i] = p.a; }
};

// Where each destination column samples the layer, as LayerSampler finds it: the two layer columns
// (counted from the first one any column uses) and the fraction toward the second.
template <class Index>
struct LayerColumns {
  std::vector<int> left, right, fraction;
  int first = 0, count = 0;

  LayerColumns(const TexturePlacement& p, const IplImage& layer, int originX, int width)
      : left(std::size_t(width)), right(std::size_t(width)), fraction(std::size_t(width)) {
    const int limit = layer.width << 15;
    int last = 0;
    first = layer.width;
    for (int col = 0; col < width; ++col) {
      const int tx = Index::index((originX + col) * p.scaleX + p.offsetX, limit);
      const int xi = tx >> 15, next = Index::index(xi + 1, layer.width);
      left[std::size_t(col)] = xi, right[std::size_t(col)] = next, fraction[std::size_t(col)] = tx & 32767;
      first = std::min({first, xi, next});
      last = std::max({last, xi, next});
    }
    count = width > 0 ? last - first + 1 : 0;
    for (int col = 0; col < width; ++col) left[std::size_t(col)] -= first, right[std::size_t(col)] -= first;
  }
};

// One mode's loop: Base reads the source (its Value is the pixel blended onto), the layer has
// Channels channels, Wrapper blends, Store writes.
template <class Base, int Channels, class Wrapper, class Store, class Index = ClampToLayer>
class BlendRows {
 public:
  using BaseValue = typename Base::Value;
  using LayerValue = typename LayerSampler<1, 2, Channels, Index>::Value;

  BlendRows(BlendArgs& args, IplImage* dst, const RegionRect& region)
      : src_(pxSlot<0>(args)),
        layer_(pxSlot<1>(args)),
        placement_(pxSlot<2>(args)),
        opacity_(pxSlot<3>(args)),
        dst_(dst),
        originX_(region.set ? region.x : 0),
        originY_(region.set ? region.y : 0),
        columns_(placement_, *layer_, originX_, dst->width) {}

  // Rows [first, end) of the destination.
  FALDREX_PIXEL_INLINE void run(int first, int end) const {
    std::vector<int> mixed(std::size_t(Channels * columns_.count));
    for (int row = first; row < end; ++row) {
      mixLayerRows(originY_ + row, mixed.data());
      const auto* base = reinterpret_cast<const std::uint8_t*>(src_->imageData) + std::ptrdiff_t(src_->widthStep) * row;
      auto* out = reinterpret_cast<std::uint8_t*>(dst_->imageData) + std::ptrdiff_t(dst_->widthStep) * row;
      for (int col = 0; col < dst_->width; col += kBlock)
        blendBlock(col, std::min(kBlock, dst_->width - col), mixed.data(), base, out);
    }
  }

 private:
  // Channel c of every layer column in use, mixed down between the two layer rows of row y.
  FALDREX_PIXEL_INLINE void mixLayerRows(int y, int* mixed) const {
    const int ty = Index::index(y * placement_.scaleY + placement_.offsetY, layer_->height << 15);
    const int yi = ty >> 15, fracY = ty & 32767;
    const auto* data = reinterpret_cast<const std::uint8_t*>(layer_->imageData);
    const std::uint8_t* upper = data + std::ptrdiff_t(layer_->widthStep) * yi + Channels * columns_.first;
    const std::uint8_t* lower =
        data + std::ptrdiff_t(layer_->widthStep) * Index::index(yi + 1, layer_->height) + Channels * columns_.first;
    const std::ptrdiff_t count = columns_.count;
    for (int c = 0; c < Channels; ++c)
      for (std::ptrdiff_t j = 0; j < count; ++j)
        mixed[c * count + j] = detail::verticalMix(upper + Channels * j, lower + Channels * j, fracY, c);
  }

  // Pixels col to col + n - 1 of a row. The indices are pointer-sized: their arithmetic then has
  // no wrap-around for the compiler to keep, and the blocks run many pixels at once.
  FALDREX_PIXEL_INLINE void blendBlock(int col, int n, const int* mixed, const std::uint8_t* base,
                                       std::uint8_t* out) const {
    Block<LayerValue> layer;
    Block<BaseValue> pixels;
    const std::ptrdiff_t count = columns_.count, pixelsIn = n;
    const int *left = columns_.left.data() + col, *right = columns_.right.data() + col,
              *fraction = columns_.fraction.data() + col;
    for (std::ptrdiff_t i = 0; i < pixelsIn; ++i) {
      const auto sum = [&](std::ptrdiff_t c) {
        return detail::horizontalSum(mixed[c * count + left[i]], mixed[c * count + right[i]], fraction[i]);
      };
      layer.b[i] = detail::colourFromSum(sum(0));
      layer.g[i] = detail::colourFromSum(sum(1));
      layer.r[i] = detail::colourFromSum(sum(2));
      if constexpr (Channels == 4) layer.a[i] = detail::alphaFromSum(sum(3));
    }
    const std::uint8_t* in = base + std::ptrdiff_t(Base::bytesPerPixel) * col;
    for (std::ptrdiff_t i = 0; i < pixelsIn; ++i) {
      BaseValue p;
      Base::read(p, in + Base::bytesPerPixel * i);
      pixels.set(int(i), p);
    }
    for (std::ptrdiff_t i = 0; i < pixelsIn; ++i) {
      BaseValue p = pixels.get(int(i));
      Wrapper::apply(p, layer.get(int(i)), opacity_);
      pixels.set(int(i), p);
    }
    std::uint8_t* to = out + std::ptrdiff_t(Store::bytesPerPixel) * col;
    for (std::ptrdiff_t i = 0; i < pixelsIn; ++i) Store::store(to + Store::bytesPerPixel * i, pixels.get(int(i)));
  }

  const IplImage* src_;
  const IplImage* layer_;
  TexturePlacement placement_;
  int opacity_;
  IplImage* dst_;
  int originX_, originY_;
  LayerColumns<Index> columns_;
};

// The rows of a loop compiled for the processor's widest vectors where it has AVX2, else for the
// vectors every x86-64 processor has: the same arithmetic, more pixels at once.
template <class Rows>
[[gnu::target("avx2")]] void runAvx2(const Rows& rows, int first, int end) {
  rows.run(first, end);
}
template <class Rows>
void runPlain(const Rows& rows, int first, int end) {
  rows.run(first, end);
}

template <class Rows>
int runBlendRows(BlendArgs& args, IplImage* dst, const RegionRect& region) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const Rows rows(args, dst, region);
  forRowStrips(dst->height, dst->width, [&](int first, int end) {
    if (avx2)
      runAvx2(rows, first, end);
    else
      runPlain(rows, first, end);
  });
  return 0;
}

}  // namespace faldrex::blend_rows
