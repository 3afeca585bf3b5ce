#pragma once
// The blend-mode loops a row at a time: for every destination pixel the same values as the run
// loop of a BlendNode (base reader, LayerSampler, opacity, wrapper, store), with the work cut so
// that the compiler can take many pixels at once. Where each destination column samples the layer
// is the same on every row and is found once per run; per row the two layer rows are mixed down
// once per layer column; per block of pixels the layer samples, the base pixels, the blend and the
// stores each run over the whole block. Strips of rows run on all cores.
#include "pixel/blend/blend_modes.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/pixel_block.h"
#include "pixel/core/row_strips.h"
#include "pixel/core/widest_vectors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace faldrex::blend_rows {

// Where each destination column samples the layer, as LayerSampler finds it: the two layer columns
// (counted from the first one any column uses) and the fraction toward the second. The tables run
// on to a whole number of blocks, the last column repeated.
template <class Index>
struct LayerColumns {
  std::vector<int> left, right, fraction;
  int first = 0, count = 0;

  LayerColumns(const TexturePlacement& p, const IplImage& layer, int originX, int width)
      : left(padded(width)), right(padded(width)), fraction(padded(width)) {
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
    for (std::size_t col = std::size_t(width); width > 0 && col < left.size(); ++col) {
      left[col] = left[col - 1], right[col] = right[col - 1], fraction[col] = fraction[col - 1];
    }
  }

 private:
  static std::size_t padded(int width) { return std::size_t((width + kBlockPixels - 1) / kBlockPixels * kBlockPixels); }
};

// A mode's wrapper over a whole block: the one part of a loop that differs from mode to mode, so
// that the rest of the loop is built once per kind of source and layer rather than once per mode.
// Called once per block of pixels.
template <class BaseValue, class LayerValue>
using BlendBlockFn = void (*)(Block<BaseValue>& pixels, const Block<LayerValue>& layer, int opacity);

template <class Wrapper, class BaseValue, class LayerValue>
void blendBlockWith(Block<BaseValue>& pixels, const Block<LayerValue>& layer, int opacity) {
  withWidestVectors([&]() FALDREX_PIXEL_LAMBDA {
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) {
      BaseValue p = pixels.get(i);
      Wrapper::apply(p, layer.get(i), opacity);
      pixels.set(i, p);
    }
  });
}

// The loops of one kind of source and layer: Base reads the source (its Value is the pixel blended
// onto), the layer has Channels channels, the mode's block function blends, Store writes.
template <class Base, int Channels, class Store, class Index = ClampToLayer>
class BlendRows {
 public:
  using BaseValue = typename Base::Value;
  using LayerValue = typename LayerSampler<1, 2, Channels, Index>::Value;
  using BlendFn = BlendBlockFn<BaseValue, LayerValue>;

  BlendRows(BlendArgs& args, IplImage* dst, const RegionRect& region, BlendFn blend)
      : src_(pxSlot<0>(args)),
        layer_(pxSlot<1>(args)),
        placement_(pxSlot<2>(args)),
        opacity_(pxSlot<3>(args)),
        dst_(dst),
        originX_(region.set ? region.x : 0),
        originY_(region.set ? region.y : 0),
        columns_(placement_, *layer_, originX_, dst->width),
        blend_(blend) {}

  // Rows [first, end) of the destination.
  FALDREX_PIXEL_INLINE void run(int first, int end) const {
    std::vector<int> mixed(std::size_t(Channels * columns_.count));
    for (int row = first; row < end; ++row) {
      mixLayerRows(originY_ + row, mixed.data());
      const auto* base = reinterpret_cast<const std::uint8_t*>(src_->imageData) + std::ptrdiff_t(src_->widthStep) * row;
      auto* out = reinterpret_cast<std::uint8_t*>(dst_->imageData) + std::ptrdiff_t(dst_->widthStep) * row;
      for (int col = 0; col < dst_->width; col += kBlockPixels)
        blendBlock(col, std::min(kBlockPixels, dst_->width - col), mixed.data(), base, out);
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

  // Pixels col to col + n - 1 of a row; a block short of pixels is filled up with its last pixel
  // (see pixel_block.h). The indices are pointer-sized: their arithmetic then has no wrap-around
  // for the compiler to keep, and the blocks run many pixels at once.
  FALDREX_PIXEL_INLINE void blendBlock(int col, int n, const int* mixed, const std::uint8_t* base,
                                       std::uint8_t* out) const {
    Block<LayerValue> layer;
    Block<BaseValue> pixels;
    const std::ptrdiff_t count = columns_.count, pixelsIn = n;
    const int *left = columns_.left.data() + col, *right = columns_.right.data() + col,
              *fraction = columns_.fraction.data() + col;
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) {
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
      pixels.set(i, p);
    }
    repeatLast(pixels, n);
    blend_(pixels, layer, opacity_);
    std::uint8_t* to = out + std::ptrdiff_t(Store::bytesPerPixel) * col;
    for (std::ptrdiff_t i = 0; i < pixelsIn; ++i) Store::store(to + Store::bytesPerPixel * i, pixels.get(i));
  }

  const IplImage* src_;
  const IplImage* layer_;
  TexturePlacement placement_;
  int opacity_;
  IplImage* dst_;
  int originX_, originY_;
  LayerColumns<Index> columns_;
  BlendFn blend_;
};

// The loop of one kind over the destination, in strips on all cores.
template <class Rows>
int runBlendRows(BlendArgs& args, IplImage* dst, const RegionRect& region, typename Rows::BlendFn blend) {
  const Rows rows(args, dst, region, blend);
  forRowStrips(dst->height, dst->width, [&](int first, int end) {
    withWidestVectors([&]() FALDREX_PIXEL_LAMBDA { rows.run(first, end); });
  });
  return 0;
}

}  // namespace faldrex::blend_rows
