#pragma once
// Blend modes as types and the four wrapper kinds that apply one mode to a whole pixel:
//   Blend3      base PixelQ15,  layer PixelQ15,  opacity o;
//   Blend3Alpha base PixelQ15,  layer PixelQ15A, the layer's alpha scaling o;
//   Blend4      base PixelQ15A, layer PixelQ15,  alpha composed over the base first;
//   Blend4Alpha base PixelQ15A, layer PixelQ15A, both.
// Each changes its base pixel in place, channels r, g, b in that order, after the alpha step.
#include "pixel/blend/blend_formulas.h"
#include "pixel/core/pixel.h"

namespace faldrex {
namespace blend {

// A mode applied channel by channel with one formula.
template <int (*Formula)(int, int, int)>
struct ChannelMode {
  static constexpr bool wholePixel = false;
  template <class Base, class Layer>
  static void apply(Base& a, const Layer& b, int o) {
    a.r = Formula(a.r, b.r, o);
    a.g = Formula(a.g, b.g, o);
    a.b = Formula(a.b, b.b, o);
  }
};

using Opacity = ChannelMode<blend_opacity>;
using Darken = ChannelMode<blend_darken>;
using Lighten = ChannelMode<blend_lighten>;
using Multiply = ChannelMode<blend_multiply>;
using Screen = ChannelMode<blend_screen>;
using ColorDodge = ChannelMode<blend_color_dodge>;
using ColorBurn = ChannelMode<blend_color_burn>;
using LinearDodge = ChannelMode<blend_linear_dodge>;
using LinearBurn = ChannelMode<blend_linear_burn>;
using Overlay = ChannelMode<blend_overlay>;
using HardLight = ChannelMode<blend_hard_light>;
using SoftLight = ChannelMode<blend_soft_light>;
using VividLight = ChannelMode<blend_vivid_light>;
using LinearLight = ChannelMode<blend_linear_light>;
using PinLight = ChannelMode<blend_pin_light>;
using HardMix = ChannelMode<blend_hard_mix>;
using Difference = ChannelMode<blend_difference>;
using Exclude = ChannelMode<blend_exclude>;
using Lerp12 = ChannelMode<blend_lerp12>;
using Add = ChannelMode<blend_add>;
using DodgeSum = ChannelMode<blend_dodge_sum>;

namespace detail {
// Each colour channel of a mixed toward the same channel of source raised by d.
template <class Base, class Source>
FALDREX_PIXEL_INLINE void shiftTowards(Base& a, const Source& source, int d, int o) {
  a.r = pxLerpQ15(a.r, source.r + d, o);
  a.g = pxLerpQ15(a.g, source.g + d, o);
  a.b = pxLerpQ15(a.b, source.b + d, o);
}
}  // namespace detail

// The layer's colour shifted to the base's luma; both lumas are taken before any channel changes.
struct Color {
  static constexpr bool wholePixel = true;
  template <class Base, class Layer>
  static void apply(Base& a, const Layer& b, int o) {
    detail::shiftTowards(a, b, pxPixelLuma(a) - pxPixelLuma(b), o);
  }
};

// The base's colour shifted to the layer's luma.
struct Luminosity {
  static constexpr bool wholePixel = true;
  template <class Base, class Layer>
  static void apply(Base& a, const Layer& b, int o) {
    const Base colour = a;
    detail::shiftTowards(a, colour, pxPixelLuma(b) - pxPixelLuma(a), o);
  }
};

}  // namespace blend

// Kind 1. A four-channel base is accepted for the whole-pixel modes, whose result keeps the base's
// alpha.
template <class Mode>
struct Blend3 {
  template <class Base>
  static void apply(Base& a, const PixelQ15& b, int o) {
    Mode::apply(a, b, o);
  }
};

// Kind 2: the layer's coverage scales the opacity.
template <class Mode>
struct Blend3Alpha {
  template <class Base>
  static void apply(Base& a, const PixelQ15A& b, int o) {
    Mode::apply(a, b, (o * b.a) >> 15);
  }
};

// Kind 3: the layer is laid over the base's coverage first; an empty base takes the layer's colour.
template <class Mode>
struct Blend4 {
  static_assert(!Mode::wholePixel, "the whole-pixel modes have no four-channel wrapper");
  static void apply(PixelQ15A& a, const PixelQ15& b, int o) {
    a.a = overAlpha(a, b, o);
    Mode::apply(a, b, o);
  }
};

// Kind 4: both.
template <class Mode>
struct Blend4Alpha {
  static_assert(!Mode::wholePixel, "the whole-pixel modes have no four-channel wrapper");
  static void apply(PixelQ15A& a, const PixelQ15A& b, int o) {
    const int o2 = (o * b.a) >> 15;
    a.a = overAlpha(a, b, o2);
    Mode::apply(a, b, o2);
  }
};

// The layer composited onto a canvas pixel with its coverage times the opacity.
inline void drawOverCanvas(PixelQ15A& a, const PixelQ15A& b, int o) { Blend4Alpha<blend::Opacity>::apply(a, b, o); }

}  // namespace faldrex
