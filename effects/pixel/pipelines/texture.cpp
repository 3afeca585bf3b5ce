/*
 * Lays a texture image over an auto-levelled photograph, in colour through one of eleven blend
 * chains or in grey through a single overlay chain. The chains are types composed at compile time,
 * and a table row pairs each colour chain with the clip fractions, saturation factor, placement
 * and channel count it runs with. Both entry points check the variant and the images first, then
 * prepare the levels, place the texture against the resolved region and run the chain over dst.
 */
#include "pixel/pipelines/texture.h"

#include "pixel/core/placement.h"
#include "pixel/core/radial_falloff.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/texture_nodes.h"

namespace faldrex {

namespace {

using namespace texture;

// Slots: source, matrix, levels, texture, its placement, a scratch pixel that carries the texture
// sample (or the base) to a later step of the same pixel.
using TextureArgs = NodeArgs<const IplImage*, Matrix3Q15, AutoLevelsResult, const IplImage*, TexturePlacement, PixelQ15>;

using Scratch = CacheRecall<5>;
using StoredT3 = CacheStore<LayerSampler<3, 4, 3>, 5>;

// The plain average of the three channels.
inline constexpr Matrix3Q15 kChannelAverage{{10923, 10923, 10922, 10923, 10923, 10922, 10923, 10923, 10922}};

using C1 = ConstPixelNode<21716, 15934, 128>;
using C2 = ConstPixelNode<14006, 7710, 2698>;
using C3 = ConstPixelNode<15420, 16062, 4240>;

// linear dodge and difference with the texture, then the constant colour mixed in toward the corners.
using Texture1 = BlendNode<C1,
                           Step<Step<Base, StoredT3, 11141, Blend3<blend::LinearDodge>>, Scratch, 21954,
                                Blend3<blend::Difference>>,
                           RadialFalloff<FixedFalloff<-32, -100>>, Blend3<blend::Opacity>>;
using Texture2 = Over3<Base, 3, 4, 16711, blend::Exclude>;
using Texture3 = Over3<Base, 3, 4, 20971, blend::ColorDodge>;
using Texture4 = Over3<Base, 3, 4, 32768, blend::Exclude>;
using Texture5 = Step<Step<Base, StoredT3, 17039, Blend3<blend::Screen>>, MatrixMixNode<Scratch, FixedMatrix<kHalfSaturation>>,
                      17367, Blend3<blend::ColorBurn>>;
using Texture6 = Step<Over4<Step<CacheStore<Base, 5>, Scratch, 32768, Blend3<blend::Screen>>, 3, 4, 16711, blend::Opacity>,
                      C2, 11141, Blend3<blend::Color>>;
using GreyOfTexture = CacheStore<MatrixMixNode<Scratch, FixedMatrix<kChannelAverage>>, 5>;
using Texture7 = Step<Step<Step<Base, StoredT3, 28508, Blend3<blend::Exclude>>, GreyOfTexture, 21299,
                           Blend3<blend::LinearDodge>>,
                      Scratch, 5242, Blend3<blend::HardMix>>;
using Texture8 = Over4<Step<CacheStore<Base, 5>, Scratch, 32768, Blend3<blend::Multiply>>, 3, 4, 32768, blend::Overlay>;
using Texture9 = Step<Over4<Base, 3, 4, 26214, blend::Difference>, C3, 32768, Blend3<blend::PinLight>>;
using Texture10 = Over4<Base, 3, 4, 32768, blend::Luminosity>;
using Texture11 = Over4<Base, 3, 4, 32768, blend::Opacity>;

using PlaceFn = TexturePlacement& (*)(TexturePlacement&, const RegionRect&, const IplImage&);
using TextureFn = int (*)(TextureArgs&, IplImage*, const RegionRect&);

// Gives every chain type the same plain function signature, so that the table can hold chains of
// different types as pointers and choose one at run time.
template <class Chain>
int runTexture(TextureArgs& args, IplImage* dst, const RegionRect& r) {
  return runPipeline<Chain>(args, dst, r);
}

struct TextureVariant {
  // k multiplies the range found by auto levels before the saturation matrix is built: a range of
  // 1.2 with k 0.5 gives a factor of 0.6.
  float lowClip, highClip, k;
  PlaceFn place;
  // Must equal the channel count of the sampler inside the chain: 4 where the recipe uses Over4, 3
  // where it uses Over3 or StoredT3.
  int channels;
  TextureFn run;
};

// Row n - 1 belongs to variant n, so the order of the rows is part of the interface.
const TextureVariant kTextureVariants[] = {
    {0.01f, 0.1f, 1.0f, pxPlaceFitTopLeft, 3, runTexture<Texture1>},
    {0.01f, 0.1f, 1.0f, pxPlaceFitTopLeft, 3, runTexture<Texture2>},
    {0.01f, 0.1f, 1.0f, pxPlaceFitTopLeft, 3, runTexture<Texture3>},
    {0.01f, 0.1f, 1.0f, pxPlaceFitTopLeft, 3, runTexture<Texture4>},
    {0.01f, 0.1f, 1.0f, pxPlaceFitTopLeft, 3, runTexture<Texture5>},
    {0.01f, 0.01f, 0.5f, pxPlaceFitTopLeft, 4, runTexture<Texture6>},
    {0.01f, 0.01f, 0.3f, pxPlaceFitTopLeft, 3, runTexture<Texture7>},
    {0.01f, 0.1f, 0.3f, pxPlaceStretch, 4, runTexture<Texture8>},
    {0.01f, 0.01f, 0.3f, pxPlaceStretch, 4, runTexture<Texture9>},
    {0.01f, 0.01f, 1.5f, pxPlaceStretch, 4, runTexture<Texture10>},
    {0.01f, 0.01f, 1.5f, pxPlaceStretch, 4, runTexture<Texture11>},
};

// Slots: source, levels, texture, its placement.
using BwTextureArgs = NodeArgs<const IplImage*, AutoLevelsResult, const IplImage*, TexturePlacement>;
using BwTexture = Over3<GreyLevelsNode<1>, 2, 3, 32768, blend::Overlay>;

}  // namespace

int applyTexture(IplImage* src, IplImage* dst, IplImage* texture, int variant, const EffectRegion* region) {
  if (variant < 1 || variant > 13) return -1;
  // Variant 1 takes row 0 and variant 10 row 9; 11, 12 and 13 all take row 10. The range check
  // above keeps the index inside the table.
  const TextureVariant& v = kTextureVariants[variant < 11 ? variant - 1 : 10];
  if (!pxKernelImagesOk(src, dst, region) || !pxIsImage8(texture, v.channels)) return -1;
  const LevelledBase base = pxPrepareLevelledBase(src, region, v.lowClip, v.highClip, v.k);
  TexturePlacement placement;
  // Placement needs the resolved region, so it follows the base. The empty scratch pixel is only a
  // starting value: each chain that recalls slot 5 stores into it earlier in the same pixel.
  TextureArgs args(src, base.matrix, base.levels, texture, v.place(placement, base.region, *texture), PixelQ15{});
  return v.run(args, dst, base.region);
}

// The variant is only checked here; 1 and 2 run the same chain with the same settings.
int applyBwTexture(IplImage* src, IplImage* dst, IplImage* texture, int variant, const EffectRegion* region) {
  if ((variant != 1 && variant != 2) || !pxKernelImagesOk(src, dst, region) || !pxIsImage8(texture, 3)) return -1;
  // No saturation matrix: the grey base reads the source pixel directly.
  const LevelledBase base = pxPrepareLevelledBase(src, region, 0.01f, 0.01f, 1.0f);
  TexturePlacement placement;
  // With no matrix in the record, the levels sit in slot 1, the texture in 2 and its placement in
  // 3, which are the slot numbers BwTexture is built with.
  BwTextureArgs args(src, base.levels, texture, pxPlaceStretch(placement, base.region, *texture));
  return runPipeline<BwTexture>(args, dst, base.region);
}

}  // namespace faldrex
