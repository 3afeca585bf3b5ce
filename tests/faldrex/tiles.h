#pragma once
// Renders a picture whole and again tile by tile, each tile a separate destination placed in the
// full picture by a region, and checks that every tile holds the same samples as the whole.
#include "pixel/core/region.h"

#include <functional>
#include <string>

namespace faldrex::testing {

using RenderFn = std::function<void(IplImage* dst, const RegionRect& region)>;

// Tiles of uneven sizes (the last ones smaller) cover a width x height picture of depth and 3
// channels.
void expectTilesMatchWhole(int width, int height, int depth, const RenderFn& render);

// An effect kernel (src, dst, region) that returns 0 once it has written dst.
using KernelFn = std::function<int(IplImage* src, IplImage* dst, const EffectRegion* region)>;

// Runs the kernel on a whole 29 x 19 picture and in place on tiles of it, each tile a copy of its part
// of the picture with a region naming the picture; the tiles must put the whole picture's pixels
// together, and the kernel must change the picture.
void expectKernelTilesMatchWhole(const std::string& what, const KernelFn& kernel);

}  // namespace faldrex::testing
