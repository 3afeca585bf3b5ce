#include "fx/kernels.h"

#include "pixel/core/blend_node.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"

#include <opencv2/core/core_c.h>

#include <algorithm>
#include <array>
#include <utility>

namespace faldrex {

namespace {

// The source shifted by the offset pair of slot 1: the pixel at (col + dx, row + dy), black (and
// transparent) outside the source.
template <int Channels>
struct OffsetCursor : EmptyMember {
  using Value = std::conditional_t<Channels == 4, PixelQ15A, PixelQ15>;
  const std::uint8_t* rowPtr = nullptr;
  int dx = 0, width = 0;

  template <class Args>
  void beginRow(Args& args, const PixelCursor& cursor) {
    const IplImage* source = pxSlot<0>(args);
    const std::pair<int, int>& offset = pxSlot<1>(args);
    const int y = cursor.row + offset.second;
    dx = offset.first;
    width = source->width;
    rowPtr = y >= 0 && y < source->height
                 ? reinterpret_cast<const std::uint8_t*>(source->imageData) + std::ptrdiff_t(source->widthStep) * y
                 : nullptr;
  }
  template <class Args>
  void eval(Value& out, Args&, const PixelCursor& cursor) const {
    const int x = cursor.col + dx;
    if (!rowPtr || x < 0 || x >= width) {
      out = Value{};
      return;
    }
    if constexpr (Channels == 4)
      bytesToPixel4(out, rowPtr + 4 * x);
    else
      bytesToPixel3(out, rowPtr + 3 * x);
  }
};

// Slots: source, offset pair, frame, the frame's placement.
using FrameArgs = NodeArgs<const IplImage*, std::pair<int, int>, const IplImage*, TexturePlacement>;

// The frame's own coverage at full opacity: over the colour on three channels, composited over
// the canvas on four.
template <int Channels>
using OneFrame = BlendNode<OffsetCursor<Channels>, LayerSampler<2, 3, 4>, ConstNode<32768>,
                           std::conditional_t<Channels == 4, Blend4Alpha<blend::Opacity>, Blend3Alpha<blend::Opacity>>>;

constexpr int kPieces = 8;
using PieceImages = std::array<const IplImage*, kPieces>;
using PiecePlacements = std::array<TexturePlacement, kPieces>;

// Slots: source, the pieces, their placements (written when the run begins), thickness, tiled.
using Frame2Args = NodeArgs<const IplImage*, PieceImages, PiecePlacements, int, bool>;

// Piece K of a frame record seen as a one-layer record: slot 0 its image, slot 1 its placement.
template <std::size_t K>
struct PieceView {
  Frame2Args& args;
  template <std::size_t I>
  auto& slot() {
    if constexpr (I == 0)
      return pxSlot<1>(args)[K];
    else
      return pxSlot<2>(args)[K];
  }
};

// Where a full-picture position lies: 1 to 8 on a piece (piece code - 1), 9 inside the frame.
int frameRegionCode(int x, int y, int t, int right, int bottom) {
  if (x < t) return y < t ? 1 : (y < bottom ? 8 : 7);
  if (x < right) return y < t ? 2 : (y < bottom ? 9 : 6);
  return y < t ? 3 : (y < bottom ? 4 : 5);
}

// The eight pieces laid along the border of the full picture, each sampled with wrapped rows and
// columns so that a tiled edge repeats seamlessly.
struct FramePieces {
  using Value = PixelQ15A;
  static constexpr bool kPixelLeaf = true;
  using Sampler = LayerSampler<0, 1, 4, WrapAroundLayer>;
  std::array<Sampler, kPieces> samplers;
  int t = 0, right = 0, bottom = 0;

  void begin(Frame2Args& args, const PixelCursor& cursor) {
    t = pxSlot<3>(args);
    right = cursor.width - t;
    bottom = cursor.height - t;
    const int w = cursor.width, h = cursor.height;
    const RegionRect rects[kPieces] = {{true, 0, 0, t, t},         {true, t, 0, w - 2 * t, t}, {true, right, 0, t, t},
                                       {true, right, t, t, h - 2 * t}, {true, right, bottom, t, t},
                                       {true, t, bottom, w - 2 * t, t}, {true, 0, bottom, t, t},
                                       {true, 0, t, t, h - 2 * t}};
    const bool tiled = pxSlot<4>(args);
    for (int k = 0; k < kPieces; ++k) {
      const IplImage& piece = *pxSlot<1>(args)[std::size_t(k)];
      TexturePlacement& p = pxSlot<2>(args)[std::size_t(k)];
      if (tiled && k % 2 == 1)
        pxPlaceFrameEdge(p, rects[k], piece);
      else
        pxPlaceFramePiece(p, rects[k], piece);
    }
  }
  void beginRow(Frame2Args& args, const PixelCursor& cursor) {
    beginRows(args, cursor, std::make_index_sequence<kPieces>{});
  }
  template <class Args>
  void eval(PixelQ15A& out, Args& args, const PixelCursor& cursor) {
    const int code = frameRegionCode(cursor.x, cursor.y, t, right, bottom);
    if (code == 9)
      out = PixelQ15A{};
    else
      samplers[std::size_t(code - 1)].eval(out, args, cursor);
  }

 private:
  template <std::size_t... K>
  void beginRows(Frame2Args& args, const PixelCursor& cursor, std::index_sequence<K...>) {
    (beginPieceRow<K>(args, cursor), ...);
  }
  template <std::size_t K>
  void beginPieceRow(Frame2Args& args, const PixelCursor& cursor) {
    PieceView<K> view{args};
    samplers[K].beginRow(view, cursor);
  }
};

template <int Channels>
using EightPieceFrame =
    BlendNode<std::conditional_t<Channels == 4, RowCursor4, RowCursor>, FramePieces, ConstNode<32768>,
              std::conditional_t<Channels == 4, Blend4Alpha<blend::Opacity>, Blend3Alpha<blend::Opacity>>>;

template <template <int> class Pipeline, class Args>
void runByChannels(Args& args, IplImage* dst, const RegionRect& rect, int channels) {
  if (channels == 4)
    runPipeline<Pipeline<4>, Store8U4>(args, dst, rect);
  else
    runPipeline<Pipeline<3>, Store8U3>(args, dst, rect);
}

bool sourceAndDestinationOk(const IplImage* src, const IplImage* dst) {
  return (pxIsImage8(src, 3) || pxIsImage8(src, 4)) && pxIsImage8(dst, src->nChannels);
}

}  // namespace

void applyFrame(IplImage* src, IplImage* dst, IplImage* frame, const EffectRegion* region) {
  if (!sourceAndDestinationOk(src, dst) || !pxIsImage8(frame, 4)) return;
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  TexturePlacement placement;
  FrameArgs args(src, {(src->width - dst->width) / 2, (src->height - dst->height) / 2}, frame,
                 pxPlaceStretch(placement, rect, *frame));
  runByChannels<OneFrame>(args, dst, rect, src->nChannels);
}

void applyFrame2(IplImage* src, IplImage* dst, IplImage** pieces, float width, int tiled, const EffectRegion* region) {
  if (!sourceAndDestinationOk(src, dst) || dst->width != src->width || dst->height != src->height || !pieces) return;
  PieceImages images;
  for (int k = 0; k < kPieces; ++k) {
    if (!pxIsImage8(pieces[k], 4)) return;
    images[std::size_t(k)] = pieces[k];
  }
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  const int shorter = std::min(rect.width, rect.height);
  // Each edge keeps at least one pixel of length, so no piece rectangle is empty.
  const int thickest = (shorter - 1) / 2;
  const float thickness = float(shorter) * width;
  const int t = !(thickness > 0) ? 0 : (thickness >= float(thickest) ? thickest : int(thickness));
  if (t == 0) {
    if (src != dst) cvCopy(src, dst);
    return;
  }
  Frame2Args args(src, images, PiecePlacements{}, t, tiled != 0);
  runByChannels<EightPieceFrame>(args, dst, rect, src->nChannels);
}

}  // namespace faldrex
