#pragma once
// Pipelines evaluated a block of neighbouring pixels of a row at a time. Every node computes the
// same value for every pixel as its per-pixel eval, but each step runs over the whole block before
// the next step starts, so that the compiler can take many pixels at once. The order of the steps
// is that of a single pixel: a cache store fills its block before the recall that follows it reads
// the block.
//
// A block at the end of a row holds fewer pixels (n); its leaves repeat the last pixel into the
// rest, so that every step runs over the whole block (a fixed count the compiler unrolls without a
// remainder loop) on values that a pixel can have. Only the first n values are stored.
//
// A node takes part in one of two ways:
// - evalBlock (out block, block record, cursor at the block's first pixel, pixel count): the
//   composite nodes, which run their members over the block and then their own step, and the
//   nodes that read or write a scratch slot of the record;
// - kPixelLeaf: a node without members whose eval reads no scratch slot; it is evaluated pixel by
//   pixel into the block.
// A pipeline in which every node takes part runs in blocks; any other runs pixel by pixel.
#include "pixel/core/node_args.h"
#include "pixel/core/pixel.h"
#include "pixel/core/region.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace faldrex {

inline constexpr int kBlockPixels = 64;

// The members of kBlockPixels values of one kind, an array each.
template <class V>
struct Block;

template <>
struct Block<int> {
  alignas(32) int v[kBlockPixels];
  FALDREX_PIXEL_INLINE int get(std::ptrdiff_t i) const { return v[i]; }
  FALDREX_PIXEL_INLINE void set(std::ptrdiff_t i, int x) { v[i] = x; }
};

template <>
struct Block<PixelQ15> {
  alignas(32) int r[kBlockPixels], g[kBlockPixels], b[kBlockPixels];
  FALDREX_PIXEL_INLINE PixelQ15 get(std::ptrdiff_t i) const { return {r[i], g[i], b[i]}; }
  FALDREX_PIXEL_INLINE void set(std::ptrdiff_t i, const PixelQ15& p) { r[i] = p.r, g[i] = p.g, b[i] = p.b; }
};

template <>
struct Block<PixelQ15A> {
  alignas(32) int r[kBlockPixels], g[kBlockPixels], b[kBlockPixels], a[kBlockPixels];
  FALDREX_PIXEL_INLINE PixelQ15A get(std::ptrdiff_t i) const { return {r[i], g[i], b[i], a[i]}; }
  FALDREX_PIXEL_INLINE void set(std::ptrdiff_t i, const PixelQ15A& p) { r[i] = p.r, g[i] = p.g, b[i] = p.b, a[i] = p.a; }
};

template <>
struct Block<HsvQ15> {
  alignas(32) int hue[kBlockPixels], s[kBlockPixels], v[kBlockPixels];
  FALDREX_PIXEL_INLINE HsvQ15 get(std::ptrdiff_t i) const { return {hue[i], s[i], v[i]}; }
  FALDREX_PIXEL_INLINE void set(std::ptrdiff_t i, const HsvQ15& p) { hue[i] = p.hue, s[i] = p.s, v[i] = p.v; }
};

// The scratch slots of a record hold a pixel or an HsvQ15, written and read during one pixel.
template <class Slot>
inline constexpr bool kScratchSlot = std::is_same_v<Slot, PixelQ15> || std::is_same_v<Slot, HsvQ15>;

namespace detail {
struct NoScratch {};
template <class Slot>
using ScratchBlock = std::conditional_t<kScratchSlot<Slot>, Block<Slot>, NoScratch>;
}  // namespace detail

template <class Args>
class BlockArgs;

// The record of a run in blocks: the run's own record for every slot but the scratch slots, which
// hold a block each.
template <class... Slots>
class BlockArgs<NodeArgs<Slots...>> {
 public:
  explicit BlockArgs(NodeArgs<Slots...>& args) : args_(args) {}

  template <std::size_t I>
  auto& slot() {
    static_assert(!kScratchSlot<std::tuple_element_t<I, std::tuple<Slots...>>>, "a scratch slot is read as a block");
    return args_.template slot<I>();
  }
  template <std::size_t I>
  auto& scratch() {
    return std::get<I>(scratch_);
  }

 private:
  NodeArgs<Slots...>& args_;
  std::tuple<detail::ScratchBlock<Slots>...> scratch_;
};

template <class Node>
concept PixelLeaf = Node::kPixelLeaf;

template <class Node, class BArgs>
concept HasBlockEval = requires(Node node, Block<typename Node::Value>& out, BArgs& args, const PixelCursor& cursor) {
  node.evalBlock(out, args, cursor, 0);
};

// Whether a node can be evaluated in blocks with the block record BArgs.
template <class Node, class BArgs>
concept BlockEvaluable = HasBlockEval<Node, BArgs> || PixelLeaf<Node>;

// The cursor of pixel i of a block.
FALDREX_PIXEL_INLINE PixelCursor pixelOfBlock(const PixelCursor& first, std::ptrdiff_t i) {
  PixelCursor c = first;
  c.col += int(i);
  c.x += int(i);
  return c;
}

// The values from n on become value n - 1: the block of a row's last few pixels.
template <class V>
FALDREX_PIXEL_INLINE void repeatLast(Block<V>& out, int n) {
  if (n == kBlockPixels) return;
  const V last = out.get(n - 1);
  for (std::ptrdiff_t i = n; i < kBlockPixels; ++i) out.set(i, last);
}

// Evaluates a node over the n pixels of a block that starts at the cursor.
template <class Node, class BArgs>
  requires BlockEvaluable<Node, BArgs>
FALDREX_PIXEL_INLINE void evalBlockOf(Node& node, Block<typename Node::Value>& out, BArgs& args,
                                      const PixelCursor& cursor, int n) {
  if constexpr (HasBlockEval<Node, BArgs>) {
    node.evalBlock(out, args, cursor, n);
  } else {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      typename Node::Value v;
      node.eval(v, args, pixelOfBlock(cursor, i));
      out.set(i, v);
    }
    repeatLast(out, n);
  }
}

// Replaces every value v of the block by step(v).
template <class V, class Step>
FALDREX_PIXEL_INLINE void stepBlock(Block<V>& out, const Step& step) {
  for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) {
    V v = out.get(i);
    step(v);
    out.set(i, v);
  }
}

}  // namespace faldrex
