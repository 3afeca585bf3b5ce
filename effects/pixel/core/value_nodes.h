#pragma once
// Nodes that give constants or slot values, and the per-pixel colour nodes built on an inner node:
// grey, channel mix, levels stretch, clamps and the scratch-slot cache.
#include "pixel/core/levels.h"
#include "pixel/core/matrix.h"
#include "pixel/core/row_cursor.h"

#include <climits>
#include <cstddef>

namespace faldrex {

// A fixed integer: an opacity, a factor or a bound.
template <int V>
struct ConstNode : EmptyMember {
  using Value = int;
  template <class Args>
  void eval(int& out, Args&, const PixelCursor&) const {
    out = V;
  }
};

// A fixed colour.
template <int R, int G, int B>
struct ConstPixelNode : EmptyMember {
  using Value = PixelQ15;
  template <class Args>
  void eval(PixelQ15& out, Args&, const PixelCursor&) const {
    out = {R, G, B};
  }
};

using ZeroNode = ConstPixelNode<0, 0, 0>;

// The value held in a fixed slot of the record; in a block, the block of a scratch slot.
template <std::size_t Slot, class V>
struct SlotNode : EmptyMember {
  using Value = V;
  template <class Args>
  void eval(V& out, Args& args, const PixelCursor&) const {
    out = pxSlot<Slot>(args);
  }
  template <class Args>
  FALDREX_PIXEL_INLINE void evalBlock(Block<V>& out, BlockArgs<Args>& args, const PixelCursor&, int) const {
    if constexpr (kScratchSlot<V>) {
      out = args.template scratch<Slot>();
    } else {
      const V v = pxSlot<Slot>(args);
      for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) out.set(i, v);
    }
  }
};

template <std::size_t Slot>
using ArgWordNode = SlotNode<Slot, const IplImage*>;
template <std::size_t Slot, class Quad>
using ArgQuadNode = SlotNode<Slot, Quad>;
// The opacity of a blend record.
template <std::size_t Slot>
using OpacityNode = SlotNode<Slot, int>;
// Reads back the pixel a CacheStore left in the scratch slot earlier in the same pixel.
template <std::size_t Slot, class V = PixelQ15>
using CacheRecall = SlotNode<Slot, V>;

// A node that evaluates its inner node and then changes the value in place with the step that
// Node::step(args) returns: a function of the value alone, set up once per pixel or once per block.
template <class Node, class Inner>
struct InnerStep : Composite<Inner> {
  using Value = typename Inner::Value;

  template <class Args>
  FALDREX_PIXEL_INLINE void eval(Value& out, Args& args, const PixelCursor& cursor) {
    this->template member<0>().eval(out, args, cursor);
    static_cast<Node*>(this)->step(args)(out);
  }
  template <class BArgs>
    requires BlockEvaluable<Inner, BArgs>
  FALDREX_PIXEL_INLINE void evalBlock(Block<Value>& out, BArgs& args, const PixelCursor& cursor, int n) {
    evalBlockOf(this->template member<0>(), out, args, cursor, n);
    stepBlock(out, static_cast<Node*>(this)->step(args));
  }
};

// The inner value, returned unchanged and also copied into a scratch slot for a later stage of
// the same pixel (a PixelQ15 or an HsvQ15 slot).
template <class Inner, std::size_t Slot>
struct CacheStore : Composite<Inner> {
  using Value = typename Inner::Value;

  template <class Args>
  void eval(Value& out, Args& args, const PixelCursor& cursor) {
    this->template member<0>().eval(out, args, cursor);
    pxSlot<Slot>(args) = out;
  }
  template <class Args>
    requires BlockEvaluable<Inner, BlockArgs<Args>>
  FALDREX_PIXEL_INLINE void evalBlock(Block<Value>& out, BlockArgs<Args>& args, const PixelCursor& cursor, int n) {
    evalBlockOf(this->template member<0>(), out, args, cursor, n);
    args.template scratch<Slot>() = out;
  }
};

template <class Inner, std::size_t Slot>
using HsvCacheNode = CacheStore<Inner, Slot>;

// Every channel the inner pixel's luma.
template <class Inner = RowCursor>
struct GreyNode : InnerStep<GreyNode<Inner>, Inner> {
  template <class Args>
  static auto step(Args&) {
    return [](PixelQ15& p) { pxPixelFill(p, pxPixelLuma(p)); };
  }
};

// Where a matrix node finds its matrix: in a slot of the record, or fixed by the pipeline.
template <std::size_t Slot>
struct SlotMatrix {
  template <class Args>
  static const Matrix3Q15& get(Args& args) {
    return pxSlot<Slot>(args);
  }
};
template <const Matrix3Q15& M>
struct FixedMatrix {
  template <class Args>
  static const Matrix3Q15& get(Args&) {
    return M;
  }
};

// The inner pixel times a matrix, minus D in every channel.
template <class Inner, class Matrix, int D = 0>
struct MatrixMixNode : InnerStep<MatrixMixNode<Inner, Matrix, D>, Inner> {
  template <class Args>
  static auto step(Args& args) {
    return [m = Matrix::get(args)](PixelQ15& p) {
      pxMatrixApply(p, m);
      if constexpr (D != 0) {
        p.r -= D;
        p.g -= D;
        p.b -= D;
      }
    };
  }
};

// The inner pixel times the Matrix3Q15 of a slot, minus D. With a mono-mix matrix the result is grey.
template <class Inner, std::size_t MatrixSlot, int D = 0>
using MonoMixNode = MatrixMixNode<Inner, SlotMatrix<MatrixSlot>, D>;

// The source pixel times the matrix of a slot.
template <std::size_t MatrixSlot = 1>
using MatrixNode = MonoMixNode<RowCursor, MatrixSlot, 0>;

// Every channel floored at Lo, then capped at Hi (no cap when Hi is INT_MAX).
template <class Inner, int Lo, int Hi = INT_MAX>
struct ClampNode : InnerStep<ClampNode<Inner, Lo, Hi>, Inner> {
  template <class Args>
  static auto step(Args&) {
    return [](PixelQ15& p) {
      pxPixelFloor(p, Lo);
      if constexpr (Hi != INT_MAX) pxPixelCeil(p, Hi);
    };
  }
};

// The levels stretch with the AutoLevelsResult of a slot.
template <class Inner, std::size_t LevelsSlot>
struct LevelsApplyNode : InnerStep<LevelsApplyNode<Inner, LevelsSlot>, Inner> {
  template <class Args>
  static auto step(Args& args) {
    return [l = AutoLevelsResult(pxSlot<LevelsSlot>(args))](PixelQ15& p) { pxLevelsApply(p, l); };
  }
};

// The levelled base: the source pixel through the matrix, stretched, floored at 0.
template <std::size_t MatrixSlot = 1, std::size_t LevelsSlot = 2>
using LevelsNode = ClampNode<LevelsApplyNode<MatrixNode<MatrixSlot>, LevelsSlot>, 0>;
// The same, capped at 32768.
template <std::size_t MatrixSlot = 1, std::size_t LevelsSlot = 2>
using LevelsClampNode = ClampNode<LevelsApplyNode<MatrixNode<MatrixSlot>, LevelsSlot>, 0, 32768>;
// The source pixel's luma, stretched, floored at 0.
template <std::size_t LevelsSlot = 1>
using GreyLevelsNode = ClampNode<LevelsApplyNode<GreyNode<>, LevelsSlot>, 0>;

}  // namespace faldrex
