#pragma once
// The statistics pass over a picture and the search for its black and white points.
#include "pixel/core/levels.h"
#include "pixel/core/node_args.h"
#include "pixel/core/region.h"

namespace faldrex {

// Slot 0 the statistics image (8-bit BGR), slot 1 the histogram it is counted into.
using LevelsHistogramArgs = NodeArgs<const IplImage*, LevelsHistogram>;

inline LevelsHistogramArgs makeNodeArgs_levelsHistogram(const IplImage* image, const LevelsHistogram& histogram) {
  return LevelsHistogramArgs(image, histogram);
}

// Adds every pixel of the image once into the histogram of slot 1; stores nothing; returns 0.
int runPipeline_levelsHistogram(LevelsHistogramArgs& args);

// Counts region->fullImage (or src without a region) and searches black and white points at the
// clip fractions, lowering both by 0.02 per round until the points lie at least 0.05 apart. out
// gets the stretch, *range the distance of the points (0..1). A picture whose levels never spread
// that far even with both fractions at 0 (a flat picture) keeps its tones: scale 1024, offset 0,
// range 1.
void pxAutoLevels(const IplImage* src, const EffectRegion* region, float lowClip, float highClip,
                  AutoLevelsResult* out, float* range);

}  // namespace faldrex
