#pragma once
// The run loop: one pipeline's root node begun once, stepped per destination row and evaluated per
// destination pixel, each result stored into the destination. The composition is expanded at
// compile time, so the per-pixel path has no allocation and no virtual call.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel_block.h"
#include "pixel/core/pixel.h"
#include "pixel/core/region.h"
#include "pixel/core/row_strips.h"
#include "pixel/core/widest_vectors.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace faldrex {

// A node: begin once per run, beginRow once per destination row, eval once per destination pixel.
template <class Node, class Args, class Out>
concept PixelNode = requires(Node node, Args& args, const PixelCursor& cursor, Out& out) {
  node.begin(args, cursor);
  node.beginRow(args, cursor);
  node.eval(out, args, cursor);
};

// The store variants: the destination format a loop writes.
struct Store8U3 {
  using Value = PixelQ15;
  static constexpr int bytesPerPixel = 3;
  static void store(std::uint8_t* px, const Value& v) { storePixel3(px, v); }
};

struct Store8U4 {
  using Value = PixelQ15A;
  static constexpr int bytesPerPixel = 4;
  static void store(std::uint8_t* px, const Value& v) { storePixel4(px, v); }
};

struct Store16U3 {
  using Value = PixelQ15;
  static constexpr int bytesPerPixel = 6;
  static void store(std::uint8_t* px, const Value& v) { storePixel16(px, v); }
};

// Runs Node over rows [first, end) of the destination, pixel by pixel, the node begun and the
// cursor set up.
template <class Node, class Store, class Args>
void runRows(Node& node, Args& args, IplImage* dst, PixelCursor& cursor, int first, int end) {
  cursor.y = cursor.originY + first;
  for (cursor.row = first; cursor.row < end; ++cursor.row, ++cursor.y) {
    std::uint8_t* rowStart = reinterpret_cast<std::uint8_t*>(dst->imageData) + std::ptrdiff_t(dst->widthStep) * cursor.row;
    node.beginRow(args, cursor);
    cursor.x = cursor.originX;
    for (cursor.col = 0; cursor.col < dst->width; ++cursor.col, ++cursor.x) {
      typename Store::Value p;
      node.eval(p, args, cursor);
      Store::store(rowStart + Store::bytesPerPixel * cursor.col, p);
    }
  }
}

template <class Args>
inline constexpr bool kIsNodeArgs = false;
template <class... Slots>
inline constexpr bool kIsNodeArgs<NodeArgs<Slots...>> = true;

// Whether Node runs in blocks with the record Args (see pixel_block.h).
template <class Node, class Args>
concept RunsInBlocks = kIsNodeArgs<Args> && BlockEvaluable<Node, BlockArgs<Args>>;

// The same a block of pixels at a time.
template <class Node, class Store, class Args>
FALDREX_PIXEL_INLINE void runRowsInBlocks(Node& node, Args& args, IplImage* dst, PixelCursor& cursor, int first,
                                          int end) {
  BlockArgs<Args> blockArgs(args);
  Block<typename Store::Value> out;
  cursor.y = cursor.originY + first;
  for (cursor.row = first; cursor.row < end; ++cursor.row, ++cursor.y) {
    std::uint8_t* rowStart = reinterpret_cast<std::uint8_t*>(dst->imageData) + std::ptrdiff_t(dst->widthStep) * cursor.row;
    node.beginRow(args, cursor);
    for (cursor.col = 0; cursor.col < dst->width; cursor.col += kBlockPixels) {
      cursor.x = cursor.originX + cursor.col;
      const int n = std::min(kBlockPixels, dst->width - cursor.col);
      evalBlockOf(node, out, blockArgs, cursor, n);
      std::uint8_t* px = rowStart + std::ptrdiff_t(Store::bytesPerPixel) * cursor.col;
      for (std::ptrdiff_t i = 0; i < n; ++i) Store::store(px + Store::bytesPerPixel * i, out.get(i));
    }
  }
}

// Rows [first, end) in blocks where the pipeline can, else pixel by pixel.
template <class Node, class Store, class Args>
void runStrip(Node& node, Args& args, IplImage* dst, PixelCursor& cursor, int first, int end) {
  if constexpr (RunsInBlocks<Node, Args>) {
    withWidestVectors([&]() FALDREX_PIXEL_LAMBDA { runRowsInBlocks<Node, Store>(node, args, dst, cursor, first, end); });
  } else {
    runRows<Node, Store>(node, args, dst, cursor, first, end);
  }
}

// Runs Node over the whole destination and returns 0. The region only shifts the cursor's x and y
// and sets the full-picture size that position-dependent nodes use. The node begins once (its
// tables are built once); on a picture large enough, strips of rows then run on all cores, each
// with its own copy of the begun node (row state) and of the record (scratch slots written during
// a pixel). A pixel reads the source only at its own place and layers that no run writes, so the
// strips never meet. The node's state (tables it built at begin) is released when the run ends,
// also when an exception leaves it. The inputs are trusted: the kernels check images before they
// start a run.
template <class Node, class Store = Store8U3, class Args>
  requires PixelNode<Node, Args, typename Store::Value>
int runPipeline(Args& args, IplImage* dst, const RegionRect& region) {
  PixelCursor start{};
  if (region.set) {
    start.width = region.width;
    start.height = region.height;
    start.originX = region.x;
    start.originY = region.y;
  } else {
    start.width = dst->width;
    start.height = dst->height;
  }
  Node begun{};
  begun.begin(args, start);
  if (rowStripCount(dst->height, dst->width) == 1) {
    runStrip<Node, Store>(begun, args, dst, start, 0, dst->height);
    return 0;
  }
  forRowStrips(dst->height, dst->width, [&](int first, int end) {
    Node node = begun;
    Args own = args;
    PixelCursor cursor = start;
    runStrip<Node, Store>(node, own, dst, cursor, first, end);
  });
  return 0;
}

}  // namespace faldrex
