#pragma once
// Pictures and checks shared by the effect-kernel tests.
#include "../ipl_image.h"
#include "faldrex/faldrex.h"
#include "pixel/presets/tone_presets.h"

#include <array>
#include <functional>
#include <string>

namespace faldrex::testing {

using Bgr = std::array<int, 3>;
using KernelFn = std::function<void(IplImage* src, IplImage* dst, const EffectRegion* region)>;

// A kernel of the form (src, dst, variant, region) with its variant fixed.
template <void (*Kernel)(IplImage*, IplImage*, int, const EffectRegion*)>
KernelFn variantOf(int n) {
  return [n](IplImage* s, IplImage* d, const EffectRegion* r) { Kernel(s, d, n, r); };
}

// A picture of width x height whose channels run through all levels in different directions.
IplPtr colourful(int width, int height, int channels = 3);
// Every pixel the same bytes (blue, green, red[, alpha]).
IplPtr flat(int width, int height, std::array<int, 4> bytes);

Bgr bgrAt(const IplImage* image, int x, int y);

// Runs the kernel on the whole picture, and again on tiles of it that are each their own image (in
// place) with a region that places them in the picture; every tile must hold the whole picture's
// bytes. The kernel must also change the picture.
void expectTilesMatchWhole(const std::string& what, const IplImage* picture, const KernelFn& kernel);

// Every sample of out is the sample of in at the same place through the preset's channel table.
void expectThroughCurves(const IplImage* out, const IplImage* in, CurvePreset preset, const std::string& what);

// The picture rendered into a new image of its size and channel count.
IplPtr rendered(const IplImage* picture, const KernelFn& kernel, const EffectRegion* region = nullptr);

}  // namespace faldrex::testing
