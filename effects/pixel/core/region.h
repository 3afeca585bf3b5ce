#pragma once
// Where a destination lies in the full picture, and the position record every node receives.
#include "faldrex/faldrex.h"

namespace faldrex {

// The resolved region; only a record whose set is false makes a run loop use the destination's size.
struct RegionRect {
  bool set;
  int x, y, width, height;
};

inline RegionRect& pxRegionInit(RegionRect& r, bool set) {
  r = {set, 0, 0, 0, 0};
  return r;
}

inline RegionRect& pxRegionMake(RegionRect& r, int x, int y, int width, int height) {
  r = {true, x, y, width, height};
  return r;
}

// Without a region the source is the whole picture. The region's full image is not read here.
inline RegionRect& pxRegionResolve(RegionRect& out, const IplImage* src, const EffectRegion* region) {
  if (region) return pxRegionMake(out, region->x, region->y, region->width, region->height);
  return pxRegionMake(out, 0, 0, src->width, src->height);
}

// x, y in full-picture coordinates (origin + col, row); width and height of the full picture;
// col, row in the destination image.
struct PixelCursor {
  int x, y, originX, originY, width, height, col, row;
};

}  // namespace faldrex
