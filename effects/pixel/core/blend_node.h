#pragma once
// Combining nodes: a base pixel blended with a layer pixel at an opacity, and the product of a
// pixel with a radial factor.
#include "pixel/blend/blend_wrappers.h"
#include "pixel/core/value_nodes.h"

namespace faldrex {

// Members in the order base, layer, opacity (begun and stepped per row in that order); evaluated
// in the order base, opacity, layer, so a cache store in the base happens before the layer reads
// it. Wrapper is one of Blend3, Blend3Alpha, Blend4, Blend4Alpha of a mode.
template <class Base, class Layer, class Opacity, class Wrapper>
struct BlendNode : Composite<Base, Layer, Opacity> {
  using Value = typename Base::Value;

  template <class Args>
  void eval(Value& out, Args& args, const PixelCursor& cursor) {
    this->template member<0>().eval(out, args, cursor);
    int o;
    this->template member<2>().eval(o, args, cursor);
    typename Layer::Value layer;
    this->template member<1>().eval(layer, args, cursor);
    Wrapper::apply(out, layer, o);
  }
  template <class BArgs>
    requires BlockEvaluable<Base, BArgs> && BlockEvaluable<Layer, BArgs> && BlockEvaluable<Opacity, BArgs>
  FALDREX_PIXEL_INLINE void evalBlock(Block<Value>& out, BArgs& args, const PixelCursor& cursor, int n) {
    evalBlockOf(this->template member<0>(), out, args, cursor, n);
    Block<int> o;
    evalBlockOf(this->template member<2>(), o, args, cursor, n);
    Block<typename Layer::Value> layer;
    evalBlockOf(this->template member<1>(), layer, args, cursor, n);
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) {
      Value v = out.get(i);
      Wrapper::apply(v, layer.get(i), o.get(i));
      out.set(i, v);
    }
  }
};

// (p * f) >> 15 per channel: a pixel node times a Q15 factor node, as a blend from black.
template <class Factor, class Pixel>
using FactorNode = BlendNode<ZeroNode, Pixel, Factor, Blend3<blend::Opacity>>;
// (p * f) >> 12 with a 12-bit factor (4096 = 1.0).
template <class Factor, class Pixel>
using FactorNode12 = BlendNode<ZeroNode, Pixel, Factor, Blend3<blend::Lerp12>>;

}  // namespace faldrex
