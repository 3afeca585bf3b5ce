/*
 * Pins down the blend arithmetic in fixed point, where 32768 stands for full opacity or coverage.
 * The first tests call the formulas on single channel values, at full opacity and then at none and
 * half. The later ones apply the wrappers to whole pixels, where the layer's alpha scales the
 * opacity and a four-channel base also has its own coverage composed. Pixels are changed in place,
 * so some checks go on from the result of the call before. The expected numbers are exact
 * integers, which makes the rounding part of what is tested.
 */
#include "pixel/blend/blend_wrappers.h"
#include "pixel_tuples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace faldrex {
namespace {

using Formula = int (*)(int, int, int);

struct Named {
  const char* name;
  Formula f;
};

// Holds the formulas that work on one channel at a time, so that the opacity test can run over all
// of them. Color and luminosity need the whole pixel and are tested through their wrappers
// instead.
const Named kFormulas[] = {
    {"opacity", blend_opacity},         {"darken", blend_darken},         {"lighten", blend_lighten},
    {"multiply", blend_multiply},       {"screen", blend_screen},         {"color_dodge", blend_color_dodge},
    {"color_burn", blend_color_burn},   {"linear_dodge", blend_linear_dodge}, {"linear_burn", blend_linear_burn},
    {"overlay", blend_overlay},         {"hard_light", blend_hard_light}, {"soft_light", blend_soft_light},
    {"vivid_light", blend_vivid_light}, {"linear_light", blend_linear_light}, {"pin_light", blend_pin_light},
    {"hard_mix", blend_hard_mix},       {"difference", blend_difference}, {"exclude", blend_exclude},
    {"add", blend_add},                 {"dodge_sum", blend_dodge_sum},
};

TEST(BlendFormulas, ValuesAtFullOpacity) {
  struct Case {
    const char* name;
    Formula f;
    int a, b, expected;
  };
  // Cases sit on both sides of each switch. Overlay switches on the base and hard_light on the
  // layer, both at 16384. The upper branch counts one as 32767: overlay of 16384 with 16384 is
  // 32767 - (2 * 16383 * 16383 >> 15) = 32767 - 16382 = 16385. Some results leave the 0 to 32767
  // range on purpose: linear_light of black is 0 + 0 - 32767, and vivid_light of 32640 with 32640
  // is 32640 * 32768 / 256 = 4177920. Clamping inside those formulas would break these cases.
  const Case cases[] = {
      {"multiply", blend_multiply, 32640, 32640, 32512},
      {"screen", blend_screen, 16384, 16384, 24576},
      {"darken tie", blend_darken, 700, 700, 700},
      {"lighten", blend_lighten, 700, 900, 900},
      {"overlay below", blend_overlay, 16383, 16384, 16383},
      {"overlay at 16384", blend_overlay, 16384, 16384, 16385},
      {"hard_light below", blend_hard_light, 16384, 16383, 16383},
      {"hard_light at 16384", blend_hard_light, 16383, 16384, 16384},
      {"color_burn b 0", blend_color_burn, 100, 0, 0},
      {"color_burn b 0 white", blend_color_burn, 32767, 0, 32767},
      {"color_dodge", blend_color_dodge, 8192, 16384, 16384},
      {"color_dodge capped", blend_color_dodge, 16384, 16384, 32767},
      {"linear_dodge capped", blend_linear_dodge, 20000, 20000, 32767},
      {"linear_burn floor", blend_linear_burn, 10000, 10000, 0},
      {"linear_burn", blend_linear_burn, 20000, 20000, 7233},
      {"soft_light b 0", blend_soft_light, 16384, 0, 8192},  // -8191.75 rounds down
      {"soft_light b mid", blend_soft_light, 16384, 16384, 16384},
      {"soft_light b white", blend_soft_light, 16384, 32640, 23117},
      {"vivid_light below", blend_vivid_light, 16384, 16383, 16385},
      {"vivid_light at 16384", blend_vivid_light, 16384, 16384, 16384},
      {"vivid_light uncapped", blend_vivid_light, 32640, 32640, 4177920},
      {"linear_light black", blend_linear_light, 0, 0, -32767},
      {"linear_light white", blend_linear_light, 32640, 32640, 65153},
      {"pin_light above", blend_pin_light, 30000, 10000, 20000},
      {"pin_light below", blend_pin_light, 100, 20000, 7232},
      {"pin_light inside", blend_pin_light, 16000, 16000, 16000},
      {"hard_mix at 32767", blend_hard_mix, 10000, 22767, 32767},
      {"hard_mix at 32766", blend_hard_mix, 10000, 22766, 0},
      {"difference", blend_difference, 1000, 3000, 2000},
      {"exclude", blend_exclude, 16384, 16384, 16384},
      {"add unclamped", blend_add, 10000, 30000, 40000},
      {"dodge_sum", blend_dodge_sum, 8192, 16384, 16384},
      {"dodge_sum capped", blend_dodge_sum, 16384, 16384, 32767},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f(c.a, c.b, 32768), c.expected) << c.name;
  // This mix counts its weight in 4096ths, not 32768ths: 2048 is one half and 4096 is all of the
  // second value.
  EXPECT_EQ(blend_lerp12(1000, 3000, 2048), 2000);
  EXPECT_EQ(blend_lerp12(1000, 3000, 4096), 3000);
}

TEST(BlendFormulas, OpacityMixesFromTheBaseToTheModeValue) {
  EXPECT_EQ(blend_opacity(1000, 3000, 16384), 2000);
  EXPECT_EQ(pxLerpQ15(-3, 0, 16384), -2);  // arithmetic shift: toward minus infinity
  for (const Named& n : kFormulas)
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{16384, 100}, std::pair{32640, 32640}, std::pair{777, 30000}}) {
      // Must be exact, not just close: any rounding at opacity 0 would alter pictures that a blend
      // should leave as they are.
      EXPECT_EQ(n.f(a, b, 0), a) << n.name << " " << a << "," << b;
      // Half opacity lies half-way between the base and the full-opacity value (within rounding).
      const int full = n.f(a, b, 32768), half = n.f(a, b, 16384);
      // The mix uses the unclamped mode value. For vivid_light at 32640, 32640 the middle is
      // (32640 + 4177920) / 2 = 2105280, and the difference times 16384 is far beyond 32 bits, so
      // a plain int product would fail here.
      EXPECT_NEAR(half, (a + full) / 2.0, 1.0) << n.name << " " << a << "," << b;
    }
}

TEST(BlendFormulas, SquareRootIsSinglePrecision) {
  EXPECT_EQ(pxSqrtQ15(16384), 23170);
  EXPECT_EQ(pxSqrtQ15(32640), 32703);
  // 8191 * 32768 is one less than 16383 squared. The exact root truncates to 16382, but in single
  // precision it rounds up to 16383.
  EXPECT_EQ(pxSqrtQ15(8191), 16383);
  EXPECT_EQ(pxSqrtQ15(0), 0);
  EXPECT_EQ(pxSqrtQ15(-5), 0);
  int differ = 0;
  // Counts where the result parts from a double-precision root over the whole input range. A
  // switch to double would bring the count to 0 and shift those 32 values by rounding.
  for (int a = 0; a < 32768; ++a) differ += pxSqrtQ15(a) != int(std::sqrt(double(a) * 32768.0));
  EXPECT_EQ(differ, 32);
}

std::tuple<int, int, int, int> rgba(const PixelQ15A& p) { return {p.r, p.g, p.b, p.a}; }
using testing::rgb;

TEST(BlendWrappers, ThreeChannelKindsAndTheLayersCoverage) {
  PixelQ15 a{16384, 8192, 32640};
  Blend3<blend::Multiply>::apply(a, PixelQ15{16384, 32640, 0}, 32768);
  // Worked by channel: 16384 * 16384 >> 15 = 8192, 8192 * 32640 >> 15 = 8160, and anything times 0
  // is 0.
  EXPECT_EQ(rgb(a), std::make_tuple(8192, 8160, 0));

  // Kind 2: a layer alpha of one half halves the opacity; alpha 0 leaves the base.
  PixelQ15 b{1000, 1000, 1000};
  Blend3Alpha<blend::Opacity>::apply(b, PixelQ15A{3000, 5000, 1000, 16384}, 32768);
  EXPECT_EQ(rgb(b), std::make_tuple(2000, 3000, 1000));
  // The base is still the result of the call above, so the expected pixel is the same as before.
  Blend3Alpha<blend::Screen>::apply(b, PixelQ15A{32640, 32640, 32640, 0}, 32768);
  EXPECT_EQ(rgb(b), std::make_tuple(2000, 3000, 1000));
}

TEST(BlendWrappers, FourChannelKindsComposeCoverage) {
  const PixelQ15 layer{16384, 8192, 32640};
  // An empty base takes the layer's colour, so multiply blends the layer with itself; its alpha
  // becomes the opacity used.
  PixelQ15A empty{1, 2, 3, 0};
  Blend4<blend::Multiply>::apply(empty, layer, 16384);
  // The base's 1, 2, 3 must leave no trace. Red is 16384 times itself, 8192, mixed half-way with
  // 16384 to give 12288; coverage is 0 + 16384 - 0.
  EXPECT_EQ(rgba(empty), std::make_tuple(12288, 5120, 32576, 16384));
  PixelQ15A opaque{1000, 2000, 3000, 32768};
  Blend4<blend::Opacity>::apply(opaque, layer, 32768);
  EXPECT_EQ(rgba(opaque), std::make_tuple(16384, 8192, 32640, 32768));
  PixelQ15A partial{1000, 2000, 3000, 16384};
  Blend4<blend::Opacity>::apply(partial, layer, 16384);
  // Coverage adds up as base + opacity - base * opacity: two halves make 24576, three quarters. An
  // opaque base therefore stays at 32768 whatever the opacity.
  EXPECT_EQ(partial.a, 16384 + 16384 - 8192);

  // Kind 4 with a transparent layer: a covered base keeps everything; an empty one takes the
  // layer's colour and stays empty.
  PixelQ15A covered{1000, 2000, 3000, 20000};
  Blend4Alpha<blend::Screen>::apply(covered, PixelQ15A{32640, 32640, 32640, 0}, 32768);
  EXPECT_EQ(rgba(covered), std::make_tuple(1000, 2000, 3000, 20000));
  PixelQ15A bare{1000, 2000, 3000, 0};
  Blend4Alpha<blend::Screen>::apply(bare, PixelQ15A{500, 600, 700, 0}, 32768);
  EXPECT_EQ(rgba(bare), std::make_tuple(500, 600, 700, 0));
  // Kind 4 on an opaque base with a half-covered layer: the opacity is halved, coverage stays full.
  PixelQ15A full{0, 0, 0, 32768};
  Blend4Alpha<blend::Opacity>::apply(full, PixelQ15A{20000, 20000, 20000, 16384}, 32768);
  EXPECT_EQ(rgba(full), std::make_tuple(10000, 10000, 10000, 32768));

  // drawOverCanvas is the opacity mode's kind 4.
  PixelQ15A canvas{1000, 2000, 3000, 32768}, clear{1000, 2000, 3000, 0};
  // Opacity 0 separates the two cases: the covered canvas keeps its colour, while the empty one
  // takes the layer's colour though its alpha stays 0.
  drawOverCanvas(canvas, PixelQ15A{9000, 9000, 9000, 32768}, 0);
  EXPECT_EQ(rgba(canvas), std::make_tuple(1000, 2000, 3000, 32768));
  drawOverCanvas(clear, PixelQ15A{9000, 8000, 7000, 32768}, 0);
  EXPECT_EQ(rgba(clear), std::make_tuple(9000, 8000, 7000, 0));
}

TEST(BlendWrappers, ColourAndLuminosityMoveLumaAndKeepAlpha) {
  // The colour mode keeps the base's luma with the layer's colour: a grey layer gives grey.
  PixelQ15 base{20000, 10000, 0};
  // Read before the blend, which overwrites base.
  const int baseLuma = pxPixelLuma(base);
  Blend3<blend::Color>::apply(base, PixelQ15{5000, 5000, 5000}, 32768);
  EXPECT_EQ(rgb(base), std::make_tuple(baseLuma, baseLuma, baseLuma));
  // Luminosity shifts the base's colour to the layer's luma.
  PixelQ15 grey{10000, 10000, 10000};
  Blend3<blend::Luminosity>::apply(grey, PixelQ15{20000, 20000, 20000}, 32768);
  // The luma rises from 10000 to 20000, so each channel is moved up by 10000.
  EXPECT_EQ(rgb(grey), std::make_tuple(20000, 20000, 20000));
  // On a four-channel base only the colour changes.
  PixelQ15A withAlpha{10000, 10000, 10000, 12345};
  Blend3Alpha<blend::Luminosity>::apply(withAlpha, PixelQ15A{20000, 20000, 20000, 32768}, 32768);
  EXPECT_EQ(rgba(withAlpha), std::make_tuple(20000, 20000, 20000, 12345));
  // A three-channel wrapper also accepts a pixel with alpha, and must leave that alpha alone at
  // partial opacity too.
  Blend3<blend::Color>::apply(withAlpha, PixelQ15{0, 0, 0}, 16384);
  EXPECT_EQ(withAlpha.a, 12345);
}

}  // namespace
}  // namespace faldrex
