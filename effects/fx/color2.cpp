#include "fx/kernels.h"

#include "pixel/core/blend_node.h"
#include "pixel/core/hsv_nodes.h"
#include "pixel/core/lut_nodes.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/presets/tone_presets.h"
#include "pt/curve_builders.h"

namespace faldrex {

namespace {

// A saturation gain by hue, linear between knots at the starts of the six sextants and wrapping
// from magenta back to red; sextant 5, and any hue outside the six, takes the last segment.
template <int C0, int C1, int C2, int C3, int C4, int C5>
constexpr int hueCurve(int hue) {
  constexpr int c[7] = {C0, C1, C2, C3, C4, C5, C0};
  int i = hue >> 12;
  if (i < 0 || i > 4) i = 5;
  return ((hue & 4095) * (c[i + 1] - c[i]) + (c[i] << 12)) >> 12;
}

constexpr auto H2 = hueCurve<-13107, -28835, -20971, -28835, -32768, -13107>;
constexpr auto H3 = hueCurve<-16384, -16384, -16384, -16384, -16384, -16384>;
constexpr auto H4 = hueCurve<9830, 11468, -16384, -6553, -9830, 0>;
constexpr auto H5 = hueCurve<10485, 0, 0, -13107, -16384, -6553>;
constexpr auto H6 = hueCurve<9830, 3276, 0, 0, 0, 6553>;
constexpr auto H7 = hueCurve<-16384, -22937, -26214, -16384, -16384, -16384>;
constexpr auto H8 = hueCurve<-11468, -11468, -11468, -11468, -11468, -11468>;
constexpr auto H9 = hueCurve<-6553, -6553, -6553, -6553, -14417, -6553>;
constexpr auto H10 = hueCurve<-32768, -32768, -32768, -32768, -32768, -32768>;

// Slots: source, the variant's tone tables, a scratch pixel.
using Color2Args = NodeArgs<const IplImage*, ChannelLuts, PixelQ15>;
using Curves = SlotLutNode<RowCursor, 1>;
using Cached = CacheRecall<2>;

// The inner pixel with its saturation changed by the hue curve.
template <class Inner, int (*Gain)(int)>
using Saturation = HsvToRgbNode<HueGainNode<HsvNode<Inner>, Gain>>;

// The luma of the inner pixel: a weight for a mix.
template <class Inner>
struct LumaNode : Composite<Inner> {
  using Value = int;
  template <class Args>
  void eval(int& out, Args& args, const PixelCursor& cursor) {
    PixelQ15 p;
    this->template member<0>().eval(p, args, cursor);
    out = pxPixelLuma(p);
  }
  template <class BArgs>
    requires BlockEvaluable<Inner, BArgs>
  void evalBlock(Block<int>& out, BArgs& args, const PixelCursor& cursor, int n) {
    Block<PixelQ15> p;
    evalBlockOf(this->template member<0>(), p, args, cursor, n);
    for (std::ptrdiff_t i = 0; i < kBlockPixels; ++i) out.set(i, pxPixelLuma(p.get(i)));
  }
};

// Darkened toward the corners, then a blue-to-yellow map of its own luma laid over it in hard
// light at half opacity.
using Darkened = CacheStore<FactorNode<RadialFalloff<FixedFalloff<-40, -20>>, RowCursor>, 2>;
using BlueToYellow = BlendNode<ConstPixelNode<0, 0, 32767>, ConstPixelNode<32767, 32767, 0>, LumaNode<Cached>,
                               Blend3<blend::Opacity>>;
using Color2_1 = BlendNode<Darkened, BlueToYellow, ConstNode<16384>, Blend3<blend::HardLight>>;

// A graded centre fading to the unchanged source toward the corners.
using Color2_6 = BlendNode<CacheStore<RowCursor, 2>, Saturation<SlotLutNode<Cached, 1>, H6>,
                           RadialFalloff<FixedFalloff<-100, -80>>, Blend3<blend::Opacity>>;

template <int (*Gain)(int)>
using SaturationThenCurves = SlotLutNode<Saturation<RowCursor, Gain>, 1>;
template <int (*Gain)(int)>
using CurvesThenSaturation = Saturation<Curves, Gain>;

// Grey through one curve (the same table in all three slots).
using GreyCurve = SlotLutNode<GreyNode<RowCursor>, 1>;

inline constexpr Matrix3Q15 kSepia{{12877, 25198, 6193, 11436, 22478, 5505, 8912, 17498, 4292}};
using Sepia = MatrixMixNode<RowCursor, FixedMatrix<kSepia>>;

using Color2Fn = int (*)(Color2Args&, IplImage*, const RegionRect&);

template <class Chain>
int runColor2(Color2Args& args, IplImage* dst, const RegionRect& rect) {
  return runPipeline<Chain>(args, dst, rect);
}

constexpr Color2Fn kVariants[13] = {runColor2<Color2_1>,
                                    runColor2<SaturationThenCurves<H2>>,
                                    runColor2<SaturationThenCurves<H3>>,
                                    runColor2<SaturationThenCurves<H4>>,
                                    runColor2<CurvesThenSaturation<H5>>,
                                    runColor2<Color2_6>,
                                    runColor2<CurvesThenSaturation<H7>>,
                                    runColor2<CurvesThenSaturation<H8>>,
                                    runColor2<CurvesThenSaturation<H9>>,
                                    runColor2<Saturation<RowCursor, H10>>,
                                    runColor2<GreyCurve>,
                                    runColor2<GreyCurve>,
                                    runColor2<Sepia>};

ChannelLuts variantLuts(int n) {
  ChannelLuts luts;
  if (const CurvePreset preset = pxColor2Preset(n)) {
    CurveSet set = preset();
    pxCurveSetToLuts(luts, set);
    pxCurveSetFree(set);
  } else if (const CurvePointsPreset single = pxColor2SingleCurve(n)) {
    CurvePoints points;
    single(points);
    luts[0] = buildCurveTable(points);
    luts[1] = luts[2] = luts[0];
  }
  return luts;
}

}  // namespace

void applyColor2(IplImage* src, IplImage* dst, int n, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, nullptr)) return;  // the full picture gives only positions
  if (n < 1 || n > 13) n = 10;
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  Color2Args args(src, variantLuts(n), PixelQ15{});
  kVariants[n - 1](args, dst, rect);
}

}  // namespace faldrex
