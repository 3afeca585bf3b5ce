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

// The value held in a fixed slot of the record.
template <std::size_t Slot, class V>
struct SlotNode : EmptyMember {
  using Value = V;
  template <class Args>
  void eval(V& out, Args& args, const PixelCursor&) const {
    out = pxSlot<Slot>(args);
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

// A node that evaluates its inner node and then changes the value in place.
template <class Inner>
struct InnerStep : Composite<Inner> {
  using Value = typename Inner::Value;

 protected:
  template <class Args>
  void evalInner(Value& out, Args& args, const PixelCursor& cursor) {
    this->template member<0>().eval(out, args, cursor);
  }
};

// The inner value, returned unchanged and also copied into a scratch slot for a later stage of
// the same pixel (a PixelQ15 or an HsvQ15 slot).
template <class Inner, std::size_t Slot>
struct CacheStore : InnerStep<Inner> {
  template <class Args>
  void eval(typename Inner::Value& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxSlot<Slot>(args) = out;
  }
};

template <class Inner, std::size_t Slot>
using HsvCacheNode = CacheStore<Inner, Slot>;

// Every channel the inner pixel's luma.
template <class Inner = RowCursor>
struct GreyNode : InnerStep<Inner> {
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxPixelFill(out, pxPixelLuma(out));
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
struct MatrixMixNode : InnerStep<Inner> {
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxMatrixApply(out, Matrix::get(args));
    if constexpr (D != 0) {
      out.r -= D;
      out.g -= D;
      out.b -= D;
    }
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
struct ClampNode : InnerStep<Inner> {
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxPixelFloor(out, Lo);
    if constexpr (Hi != INT_MAX) pxPixelCeil(out, Hi);
  }
};

// The levels stretch with the AutoLevelsResult of a slot.
template <class Inner, std::size_t LevelsSlot>
struct LevelsApplyNode : InnerStep<Inner> {
  template <class Args>
  void eval(PixelQ15& out, Args& args, const PixelCursor& cursor) {
    this->evalInner(out, args, cursor);
    pxLevelsApply(out, pxSlot<LevelsSlot>(args));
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
