#pragma once
// Renders a picture whole and again tile by tile, each tile a separate destination placed in the
// full picture by a region, and checks that every tile holds the same samples as the whole.
#include "pixel/core/region.h"

#include <functional>

namespace faldrex::testing {

using RenderFn = std::function<void(IplImage* dst, const RegionRect& region)>;

// Tiles of uneven sizes (the last ones smaller) cover a width x height picture of depth and 3
// channels.
void expectTilesMatchWhole(int width, int height, int depth, const RenderFn& render);

}  // namespace faldrex::testing
