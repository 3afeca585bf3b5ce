#pragma once
// The named layer blend modes: each composites a layer, placed over the picture, onto a source
// image with its formula and an opacity, into a destination; with four-channel images it composes
// alpha or keeps the source's. Callers choose a mode by name through BlendModeTable.
#include "pixel/core/node_args.h"
#include "pixel/core/placement.h"

namespace faldrex {

// src and layer: 8-bit, 3 (BGR) or 4 (BGRA) channels, the layer of any size. dst: 8-bit, at most
// the source's size, with 3 channels when the source has 3 and keepAlpha is 0, else 4; it may be
// the source itself. keepAlpha: the result's alpha is the source's (opaque for a 3-channel source).
// opacityPercent: 0..100 (beyond that the formulas extrapolate). placement: 1 fit top-left,
// 2 stretch, 3 stamp, any other value cover centred. region: null for the whole source. Returns 0
// once dst is written, -1 (nothing written) for images that do not meet these conditions.
using BlendModeFn = int (*)(IplImage* src, IplImage* dst, IplImage* layer, int keepAlpha, int opacityPercent,
                            int placement, const EffectRegion* region);

struct BlendModeEntry {
  const char* name;
  BlendModeFn fn;
};

inline constexpr int kBlendModeCount = 20;

// "opacity", "darken", "lighten", "multiply", "screen", "color_dodge", "color_burn", "linear_dodge",
// "linear_burn", "overlay", "hard_light", "soft_light", "vivid_light", "linear_light", "pin_light",
// "hard_mix", "difference", "exclude", "color", "luminosity", in that order.
extern const BlendModeEntry BlendModeTable[kBlendModeCount];
extern const char* const BlendModeNames[kBlendModeCount];

// The table index of a name matched exactly (case-sensitive), kBlendModeCount when none matches.
int pxBlendModeIndex(const char* name);

// (percent << 15) / 100: 100 gives 32768, 99 gives 32440, 1 gives 327. Beyond +-65535 % the shift
// would overflow, so such values count as +-65535 %.
inline int pxOpacityFromPercent(int percent) {
  const int p = percent < -65535 ? -65535 : (percent > 65535 ? 65535 : percent);
  return (p << 15) / 100;
}

// The record of a blend run: source, layer, the layer's placement, the opacity in Q15.
using BlendArgs = NodeArgs<const IplImage*, const IplImage*, TexturePlacement, int>;

inline BlendArgs makeNodeArgs_blend(const IplImage* src, const IplImage* layer, const TexturePlacement& placement,
                                    int opacity) {
  return BlendArgs(src, layer, placement, opacity);
}

}  // namespace faldrex
