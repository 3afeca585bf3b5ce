#pragma once
// Nodes of the hue-selective colour pipelines: conversion to and from HsvQ15, a saturation gain
// chosen by hue, and the fixed-hue tint read back from a scratch slot.
#include "pixel/core/value_nodes.h"

namespace faldrex {

// Writes 21572 into the first of three ints: on an HsvQ15 it sets the hue to that pink-magenta.
inline void fixRedComponent(int* triple) { triple[0] = 21572; }

// The inner value converted to another colour model by Convert.
template <class Inner, class Out, void (*Convert)(Out&, const typename Inner::Value&)>
struct ConvertNode : Composite<Inner> {
  using Value = Out;
  template <class Args>
  void eval(Out& out, Args& args, const PixelCursor& cursor) {
    typename Inner::Value in;
    this->template member<0>().eval(in, args, cursor);
    Convert(out, in);
  }
  template <class BArgs>
    requires BlockEvaluable<Inner, BArgs>
  FALDREX_PIXEL_INLINE void evalBlock(Block<Out>& out, BArgs& args, const PixelCursor& cursor, int n) {
    Block<typename Inner::Value> in;
    evalBlockOf(this->template member<0>(), in, args, cursor, n);
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) {
      Out o;
      Convert(o, in.get(i));
      out.set(i, o);
    }
  }
};

// The inner pixel (never below 0: a floored levels value) converted to HsvQ15.
template <class Inner>
using HsvNode = ConvertNode<Inner, HsvQ15, pxRgbToHsv>;

// The inner HsvQ15 back to a PixelQ15.
template <class Inner>
using HsvToRgbNode = ConvertNode<Inner, PixelQ15, pxHsvToRgb>;

// The inner HsvQ15 with its saturation scaled by Gain(hue) (0 keeps it, see pxHsvScaleSaturation).
template <class Inner, int (*Gain)(int)>
struct HueGainNode : InnerStep<HueGainNode<Inner, Gain>, Inner> {
  template <class Args>
  static auto step(Args&) {
    return [](HsvQ15& c) { pxHsvScaleSaturation(c, Gain(c.hue)); };
  }
};

// The HsvQ15 of a scratch slot with its hue replaced by 21572.
template <std::size_t Slot>
struct HueTintNode : EmptyMember {
  using Value = HsvQ15;
  template <class Args>
  void eval(HsvQ15& out, Args& args, const PixelCursor&) const {
    out = pxSlot<Slot>(args);
    fixRedComponent(&out.hue);
  }
  template <class Args>
  void evalBlock(Block<HsvQ15>& out, BlockArgs<Args>& args, const PixelCursor&, int) const {
    out = args.template scratch<Slot>();
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) fixRedComponent(&out.hue[i]);
  }
};

}  // namespace faldrex
