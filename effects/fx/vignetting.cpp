#include "fx/kernels.h"

#include "pixel/core/layer_sampler.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/wide_factor.h"

namespace faldrex {

namespace {

// A mask sampled like a BGR layer, but each channel kept as a whole byte value 0..255.
template <std::size_t ImageSlot, std::size_t PlacementSlot>
struct MaskSampler8 : LayerSampler<ImageSlot, PlacementSlot, 3> {
  template <class Args>
  void eval(PixelQ15& out, Args&, const PixelCursor& cursor) const {
    const auto t = this->texels(cursor);
    const auto channel = [&](int c) {
      const int left = detail::verticalMix(t.p0, t.p1, t.fracY, c), right = detail::verticalMix(t.p2, t.p3, t.fracY, c);
      return int(std::uint32_t(detail::horizontalSum(left, right, t.fracX)) >> 15);
    };
    out.b = channel(0);
    out.g = channel(1);
    out.r = channel(2);
  }
};

// The base times a byte value (256 = 1.0), mixed in at an opacity out of 256.
constexpr int multiply8(int a, int b, int o) { return ((256 - o) * a + o * ((a * b) >> 8)) >> 8; }

// The fall-off's amount and size from slot Slot.
template <std::size_t Slot>
struct SlotFalloff {
  template <class Args>
  static FalloffParams get(Args& args) {
    return pxSlot<Slot>(args);
  }
};

// Slots 0 to 2 of every record: source, saturation matrix, levels stretch.
using Levelled = LevelsNode<1, 2>;

using MaskArgs = NodeArgs<const IplImage*, Matrix3Q15, AutoLevelsResult, const IplImage*, TexturePlacement>;
using MaskVignette = BlendNode<Levelled, MaskSampler8<3, 4>, ConstNode<256>, Blend3<blend::ChannelMode<multiply8>>>;

using FalloffArgs = NodeArgs<const IplImage*, Matrix3Q15, AutoLevelsResult, FalloffParams>;
using FalloffVignette = WideFactorNode12<RadialFalloff12<SlotFalloff<3>>, Levelled>;

void runFalloff(IplImage* src, IplImage* dst, const FalloffParams& falloff, float lowClip, float highClip,
                float saturation, const EffectRegion* region) {
  if (!pxKernelImagesOk(src, dst, region)) return;
  const LevelledBase base = pxPrepareLevelledBase(src, region, lowClip, highClip, saturation);
  FalloffArgs args(src, base.matrix, base.levels, falloff);
  runPipeline<FalloffVignette>(args, dst, base.region);
}

}  // namespace

void applyVignetting(IplImage* src, IplImage* dst, IplImage* mask, float lowClip, float highClip, float saturation,
                     const EffectRegion* region) {
  // Without a mask: the picture darkened by 1 / (1 + d^2 / R^2)^2, R the longer side.
  if (!mask) return runFalloff(src, dst, {-100, 0}, lowClip, highClip, saturation, region);
  if (!pxKernelImagesOk(src, dst, region) || !pxIsImage8(mask, 3)) return;
  const LevelledBase base = pxPrepareLevelledBase(src, region, lowClip, highClip, saturation);
  TexturePlacement placement;
  MaskArgs args(src, base.matrix, base.levels, mask, pxPlaceStretch(placement, base.region, *mask));
  runPipeline<MaskVignette>(args, dst, base.region);
}

void applyVignetting2(IplImage* src, IplImage* dst, int amount, int center, float lowClip, float highClip,
                      float saturation, const EffectRegion* region) {
  runFalloff(src, dst, {amount, center}, lowClip, highClip, saturation, region);
}

}  // namespace faldrex
