#include "pixel/blend/blend_modes.h"

#include "pixel/blend/blend_rows.h"
#include "pixel/blend/blend_wrappers.h"
#include "pixel/core/row_cursor.h"
#include "pixel/core/run_loop.h"
#include "pt/image_checks.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace faldrex {

namespace {

// A BGR source read as fully covered, for the loops that write alpha over a source without it.
struct OpaqueRowCursor : RowReader<3> {
  using Value = PixelQ15A;
  static void read(PixelQ15A& out, const std::uint8_t* px) {
    PixelQ15 colour;
    bytesToPixel3(colour, px);
    out = {colour.r, colour.g, colour.b, 32768};
  }
};

// Puts the base's alpha back after the wrapper composed it.
template <class Wrapper>
struct KeepAlpha {
  template <class Layer>
  static void apply(PixelQ15A& a, const Layer& b, int o) {
    const int alpha = a.a;
    Wrapper::apply(a, b, o);
    a.a = alpha;
  }
};

// Loop K of a mode: bit 2 keepAlpha, bit 1 a four-channel source, bit 0 a four-channel layer. Per
// pixel: the base read, the layer sampled at the pixel's full-picture position, the wrapper at the
// opacity, the store.
template <class Mode, int K>
struct BlendLoop {
  static constexpr bool keep = (K & 4) != 0, sourceAlpha = (K & 2) != 0, layerAlpha = (K & 1) != 0;
  static constexpr bool fourBytes = K >= 2;

  using Base = std::conditional_t<sourceAlpha, RowCursor4, std::conditional_t<keep, OpaqueRowCursor, RowCursor>>;
  // The whole-pixel modes have only the three-channel wrappers; on a four-channel base they change
  // the colour and leave the alpha.
  using ThreeChannel = std::conditional_t<layerAlpha, Blend3Alpha<Mode>, Blend3<Mode>>;
  using Kind = std::conditional_t<Mode::wholePixel || !fourBytes, ThreeChannel,
                                  std::conditional_t<layerAlpha, Blend4Alpha<Mode>, Blend4<Mode>>>;
  using Wrapper = std::conditional_t<keep, KeepAlpha<Kind>, Kind>;
  using Store = std::conditional_t<fourBytes, Store8U4, Store8U3>;

  using Rows = blend_rows::BlendRows<Base, layerAlpha ? 4 : 3, Store>;

  static int run(BlendArgs& args, IplImage* dst, const RegionRect& r) {
    return blend_rows::runBlendRows<Rows>(
        args, dst, r, blend_rows::blendBlockWith<Wrapper, typename Rows::BaseValue, typename Rows::LayerValue>);
  }
};

template <class Mode, int... K>
int runBlendLoop(int k, BlendArgs& args, IplImage* dst, const RegionRect& r, std::integer_sequence<int, K...>) {
  int result = 0;
  static_cast<void>(((k == K && ((result = BlendLoop<Mode, K>::run(args, dst, r)), true)) || ...));
  return result;
}

bool isLayerImage(const IplImage* image) {
  return isImage(image, IPL_DEPTH_8U, 3) || isImage(image, IPL_DEPTH_8U, 4);
}

TexturePlacement placeLayer(int placement, const RegionRect& r, const IplImage& layer) {
  TexturePlacement p;
  switch (placement) {
    case 1: return pxPlaceFitTopLeft(p, r, layer);
    case 2: return pxPlaceStretch(p, r, layer);
    case 3: return pxPlaceStamp(p, r, layer);
    default: return pxPlaceCoverCentred(p, r, layer);
  }
}

template <class Mode>
int blendModeEntry(IplImage* src, IplImage* dst, IplImage* layer, int keepAlpha, int opacityPercent, int placement,
                   const EffectRegion* region) {
  if (!isLayerImage(src) || !isLayerImage(layer)) return -1;
  const int k = (keepAlpha ? 4 : 0) + (src->nChannels == 4 ? 2 : 0) + (layer->nChannels == 4 ? 1 : 0);
  // The loop writes 3 or 4 bytes per pixel and reads the source at every destination pixel.
  if (!isImage(dst, IPL_DEPTH_8U, k >= 2 ? 4 : 3) || dst->width > src->width || dst->height > src->height) return -1;

  RegionRect r;
  pxRegionResolve(r, src, region);
  BlendArgs args = makeNodeArgs_blend(src, layer, placeLayer(placement, r, *layer), pxOpacityFromPercent(opacityPercent));
  return runBlendLoop<Mode>(k, args, dst, r, std::make_integer_sequence<int, 8>{});
}

}  // namespace

const char* const BlendModeNames[kBlendModeCount] = {
    "opacity",      "darken",      "lighten", "multiply",   "screen",     "color_dodge", "color_burn",
    "linear_dodge", "linear_burn", "overlay", "hard_light", "soft_light", "vivid_light", "linear_light",
    "pin_light",    "hard_mix",    "difference", "exclude", "color",      "luminosity"};

const BlendModeEntry BlendModeTable[kBlendModeCount] = {
    {BlendModeNames[0], blendModeEntry<blend::Opacity>},      {BlendModeNames[1], blendModeEntry<blend::Darken>},
    {BlendModeNames[2], blendModeEntry<blend::Lighten>},      {BlendModeNames[3], blendModeEntry<blend::Multiply>},
    {BlendModeNames[4], blendModeEntry<blend::Screen>},       {BlendModeNames[5], blendModeEntry<blend::ColorDodge>},
    {BlendModeNames[6], blendModeEntry<blend::ColorBurn>},    {BlendModeNames[7], blendModeEntry<blend::LinearDodge>},
    {BlendModeNames[8], blendModeEntry<blend::LinearBurn>},   {BlendModeNames[9], blendModeEntry<blend::Overlay>},
    {BlendModeNames[10], blendModeEntry<blend::HardLight>},   {BlendModeNames[11], blendModeEntry<blend::SoftLight>},
    {BlendModeNames[12], blendModeEntry<blend::VividLight>},  {BlendModeNames[13], blendModeEntry<blend::LinearLight>},
    {BlendModeNames[14], blendModeEntry<blend::PinLight>},    {BlendModeNames[15], blendModeEntry<blend::HardMix>},
    {BlendModeNames[16], blendModeEntry<blend::Difference>},  {BlendModeNames[17], blendModeEntry<blend::Exclude>},
    {BlendModeNames[18], blendModeEntry<blend::Color>},       {BlendModeNames[19], blendModeEntry<blend::Luminosity>},
};

int pxBlendModeIndex(const char* name) {
  if (!name) return kBlendModeCount;
  for (int i = 0; i < kBlendModeCount; ++i)
    if (std::strcmp(BlendModeTable[i].name, name) == 0) return i;
  return kBlendModeCount;
}

}  // namespace faldrex
