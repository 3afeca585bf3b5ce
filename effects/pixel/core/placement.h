#pragma once
// How a layer image is scaled and shifted over the full picture. A full-picture position (x, y)
// maps to the layer position (x * scaleX + offsetX, y * scaleY + offsetY) in layer pixels * 32768.
#include "pixel/core/region.h"

namespace faldrex {

struct TexturePlacement {
  int offsetX, offsetY, scaleX, scaleY;
};

inline TexturePlacement& pxPlacementInit(TexturePlacement& p, int offsetX, int offsetY, int scaleX, int scaleY) {
  p = {offsetX, offsetY, scaleX, scaleY};
  return p;
}

// Each takes the full picture's rectangle (a frame piece's rectangle for the frame placements) and
// the layer. A side of 0, and a stamp tile below one pixel, count as 1 instead of dividing by zero.

// One scale that covers the picture, anchored top-left, cut off on the other axis.
TexturePlacement& pxPlaceFitTopLeft(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// Each axis scaled on its own so that the whole layer covers the picture.
TexturePlacement& pxPlaceStretch(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// One covering scale, centred on the axis that is cut off.
TexturePlacement& pxPlaceCoverCentred(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// Three times the covering scale, the layer's right edge on the picture's right edge.
TexturePlacement& pxPlaceTripleRight(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// Half of three times each axis' covering scale, the larger of the two, shifted right by a twentieth.
TexturePlacement& pxPlaceHalfWide(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// A stamp-sized layer at the left edge near the bottom; the tile is 0.16 of the picture's width.
TexturePlacement& pxPlaceStamp(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// A frame piece stretched over its rectangle, sampled at pixel centres.
TexturePlacement& pxPlaceFramePiece(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// A frame edge tiled a whole number of times along the axis with the smaller scale.
TexturePlacement& pxPlaceFrameEdge(TexturePlacement& out, const RegionRect& r, const IplImage& layer);
// The stretch scales, shifted to the rectangle's position: one image framing the whole picture.
TexturePlacement& pxPlaceRegionScaled(TexturePlacement& out, const RegionRect& r, const IplImage& layer);

// v for 0 <= v < n, else v modulo n (also for negative v, so the index stays inside 0..n-1).
constexpr int pxWrapIndex(int v, int n) {
  if (v >= 0 && v < n) return v;
  const int m = v % n;
  return m < 0 ? m + n : m;
}

}  // namespace faldrex
