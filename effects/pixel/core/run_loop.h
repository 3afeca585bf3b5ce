#pragma once
// The run loop: one pipeline's root node begun once, stepped per destination row and evaluated per
// destination pixel, each result stored into the destination. The composition is expanded at
// compile time, so the per-pixel path has no allocation and no virtual call.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel.h"
#include "pixel/core/region.h"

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

// Runs Node over the whole destination and returns 0. The region only shifts the cursor's x and y
// and sets the full-picture size that position-dependent nodes use. The node's state (tables it
// built at begin) is released when the run ends, also when an exception leaves it. The inputs are
// trusted: the kernels check images before they start a run.
template <class Node, class Store = Store8U3, class Args>
  requires PixelNode<Node, Args, typename Store::Value>
int runPipeline(Args& args, IplImage* dst, const RegionRect& region) {
  PixelCursor cursor{};
  if (region.set) {
    cursor.width = region.width;
    cursor.height = region.height;
    cursor.originX = region.x;
    cursor.originY = region.y;
  } else {
    cursor.width = dst->width;
    cursor.height = dst->height;
  }
  Node node{};
  node.begin(args, cursor);
  cursor.y = cursor.originY;
  for (cursor.row = 0; cursor.row < dst->height; ++cursor.row, ++cursor.y) {
    std::uint8_t* rowStart = reinterpret_cast<std::uint8_t*>(dst->imageData) + std::ptrdiff_t(dst->widthStep) * cursor.row;
    node.beginRow(args, cursor);
    cursor.x = cursor.originX;
    for (cursor.col = 0; cursor.col < dst->width; ++cursor.col, ++cursor.x) {
      typename Store::Value p;
      node.eval(p, args, cursor);
      Store::store(rowStart + Store::bytesPerPixel * cursor.col, p);
    }
  }
  return 0;
}

}  // namespace faldrex
