#pragma once
// What every effect kernel does before its run: check the images it is given, resolve the region
// and find the levelled base (auto levels and the saturation matrix).
#include "pixel/core/levels.h"
#include "pixel/core/region.h"

namespace faldrex {

// An 8-bit image with pixel data and the given channel count.
bool pxIsImage8(const IplImage* image, int channels);

// src and dst 8-bit BGR, dst no larger than src (every destination pixel reads the source pixel at
// its column and row), and a region's full image, from which statistics come, 8-bit BGR too.
bool pxKernelImagesOk(const IplImage* src, const IplImage* dst, const EffectRegion* region);

// The parts of a levelled base: the resolved region, the stretch of the source's auto levels at the
// clip fractions, and the saturation matrix of the found range times k (rounded to float).
struct LevelledBase {
  RegionRect region;
  AutoLevelsResult levels;
  Matrix3Q15 matrix;
};

LevelledBase pxPrepareLevelledBase(const IplImage* src, const EffectRegion* region, float lowClip, float highClip,
                                   float k);

}  // namespace faldrex
