#include "pixel/core/blend_node.h"
#include "pixel/core/hsv_nodes.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/hue_gains.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/tone_effects.h"

namespace faldrex {

namespace {

// Slots: source, saturation matrix, levels stretch, a scratch colour that carries the reweighted
// colour of a pixel to the tint step of the same pixel.
using ColourArgs = NodeArgs<const IplImage*, Matrix3Q15, AutoLevelsResult, HsvQ15>;

// The levelled base capped at 1.0, in HSV with its saturation reweighted by hue.
template <int (*Gain)(int)>
using Reweighted = HueGainNode<HsvNode<LevelsClampNode<1, 2>>, Gain>;

// 31 % of the same colour turned to a fixed pink-magenta hue.
using Colour1 = BlendNode<HsvToRgbNode<HsvCacheNode<Reweighted<hueGain_color_1>, 3>>, HsvToRgbNode<HueTintNode<3>>,
                          ConstNode<10158>, Blend3<blend::Opacity>>;

// A fixed colour overlaid at a fixed opacity.
template <int (*Gain)(int), int R, int G, int B, int Opacity>
using ColourOverlay =
    BlendNode<HsvToRgbNode<Reweighted<Gain>>, ConstPixelNode<R, G, B>, ConstNode<Opacity>, Blend3<blend::Overlay>>;

using Colour2 = ColourOverlay<hueGain_color_2, 7967, 2313, 19403, 8192>;
using Colour3 = ColourOverlay<hueGain_color_3, 2313, 19789, 18761, 8192>;
using Colour4 = ColourOverlay<hueGain_color_4, 9637, 18118, 2184, 8192>;
using Colour5 = ColourOverlay<hueGain_color_5, 25571, 23258, 2955, 9175>;

template <class Chain>
void runColour(IplImage* src, IplImage* dst, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, region)) return;
  const LevelledBase base = pxPrepareLevelledBase(src, region, 0.01f, 0.01f, 1.0f);
  ColourArgs args(src, base.matrix, base.levels, HsvQ15{});
  runPipeline<Chain>(args, dst, base.region);
}

}  // namespace

void applyColor_1(IplImage* src, IplImage* dst, const EffectRegion* region) { runColour<Colour1>(src, dst, region); }
void applyColor_2(IplImage* src, IplImage* dst, const EffectRegion* region) { runColour<Colour2>(src, dst, region); }
void applyColor_3(IplImage* src, IplImage* dst, const EffectRegion* region) { runColour<Colour3>(src, dst, region); }
void applyColor_4(IplImage* src, IplImage* dst, const EffectRegion* region) { runColour<Colour4>(src, dst, region); }
void applyColor_5(IplImage* src, IplImage* dst, const EffectRegion* region) { runColour<Colour5>(src, dst, region); }

void applyColor(IplImage* src, IplImage* dst, int variant, const EffectRegion* region) {
  using Kernel = void (*)(IplImage*, IplImage*, const EffectRegion*);
  static constexpr Kernel kVariants[] = {applyColor_1, applyColor_2, applyColor_3, applyColor_4};
  (variant >= 1 && variant <= 4 ? kVariants[variant - 1] : applyColor_5)(src, dst, region);
}

}  // namespace faldrex
