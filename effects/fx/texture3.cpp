#include "fx/kernels.h"

#include "pixel/core/blend_node.h"
#include "pixel/core/hsv_nodes.h"
#include "pixel/core/layer_sampler.h"
#include "pixel/core/lut_nodes.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

namespace {

// Slots: source, texture, its placement, a scratch pixel, the tables of set a and of set b.
using Texture3Args = NodeArgs<const IplImage*, const IplImage*, TexturePlacement, PixelQ15, ChannelLuts, ChannelLuts>;

// The texture's green as the weight of set b; white reaches 32641.
struct GreenWeight : LayerSampler<1, 2, 3> {
  using Value = int;
  template <class Args>
  void eval(int& out, Args& args, const PixelCursor& cursor) {
    PixelQ15 sample;
    LayerSampler::eval(sample, args, cursor);
    out = sample.g > 127 ? sample.g + 1 : sample.g;
  }
};

template <int K>
constexpr int constantGain(int) {
  return K;
}
template <int K>
using ScaledSaturation = HsvToRgbNode<HueGainNode<HsvNode<RowCursor>, constantGain<K>>>;
using HalfDesaturated = MatrixMixNode<RowCursor, FixedMatrix<kHalfSaturation>>;

// The pre-staged source through set a, mixed toward the same pixel through set b by the texture.
template <class PreStage>
using Texture3 = BlendNode<SlotLutNode<CacheStore<PreStage, 3>, 4>, SlotLutNode<CacheRecall<3>, 5>, GreenWeight,
                           Blend3<blend::Opacity>>;

ChannelLuts lutsOf(CurvePreset preset) {
  ChannelLuts luts;
  CurveSet set = preset();
  pxCurveSetToLuts(luts, set);
  pxCurveSetFree(set);
  return luts;
}

}  // namespace

void applyTexture3(IplImage* src, IplImage* dst, IplImage* texture, int n, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, nullptr) || !pxIsImage8(texture, 3)) return;
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  const CurvePresetPair sets = pxTexture3Presets(n);
  TexturePlacement placement;
  Texture3Args args(src, texture, pxPlaceStretch(placement, rect, *texture), PixelQ15{}, lutsOf(sets.a), lutsOf(sets.b));
  switch (n) {
    case 2: runPipeline<Texture3<ScaledSaturation<-14745>>>(args, dst, rect); break;
    case 4: runPipeline<Texture3<HalfDesaturated>>(args, dst, rect); break;
    case 7: runPipeline<Texture3<ScaledSaturation<-11468>>>(args, dst, rect); break;
    default: runPipeline<Texture3<RowCursor>>(args, dst, rect); break;
  }
}

}  // namespace faldrex
