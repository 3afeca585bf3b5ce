/*
 * Turns a region rectangle and a layer's size into a Q15 step and offset per axis, which
 * LayerSampler applies as position * scale + offset. A larger step shrinks the layer on the
 * picture. The placements differ in which axis sets the step and in where the offset puts the
 * layer.
 */
#include "pixel/core/placement.h"

#include <algorithm>

namespace faldrex {

namespace {

// Only a side of 0 is replaced; a negative one passes through.
int divisor(int side) { return side == 0 ? 1 : side; }

// ((layer side - 1) << 15) / picture side: layer pixels per picture pixel, in Q15.
int stretchScale(int layerSide, int pictureSide) { return ((layerSide - 1) << 15) / divisor(pictureSide); }

// Offsets that sample each layer pixel at its centre over a piece placed at (r.x, r.y).
TexturePlacement& centreOn(TexturePlacement& out, const RegionRect& r, int scaleX, int scaleY) {
  return pxPlacementInit(out, scaleX / 2 - scaleX * r.x, scaleY / 2 - scaleY * r.y, scaleX, scaleY);
}

}  // namespace

TexturePlacement& pxPlaceFitTopLeft(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  // The smaller step keeps both axes inside the layer: 101 x 51 on 100 x 100 gives 32768 and
  // 16384, so 16384 is used and the layer's right half is cut off.
  const int s = std::min(stretchScale(layer.width, r.width), stretchScale(layer.height, r.height));
  return pxPlacementInit(out, 0, 0, s, s);
}

TexturePlacement& pxPlaceStretch(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  return pxPlacementInit(out, 0, 0, stretchScale(layer.width, r.width), stretchScale(layer.height, r.height));
}

TexturePlacement& pxPlaceCoverCentred(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  const double sx = (layer.width - 1) * 32768.0 / divisor(r.width);
  const double sy = (layer.height - 1) * 32768.0 / divisor(r.height);
  if (sy < sx) {
    // Height sets the step and the surplus width is split evenly: 201 x 101 on 100 x 100 starts 50
    // layer pixels in.
    const int s = int(sy);
    return pxPlacementInit(out, (((layer.width - 1) << 15) - int(r.width * sy)) / 2, 0, s, s);
  }
  const int s = int(sx);
  return pxPlacementInit(out, 0, (((layer.height - 1) << 15) - int(r.height * sx)) / 2, s, s);
}

TexturePlacement& pxPlaceTripleRight(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  const double sx = (layer.width - 1) * 32768.0 * 3.0 / divisor(r.width);
  const double sy = (layer.height - 1) * 32768.0 * 3.0 / divisor(r.height);
  const double s = sy < sx ? sy : sx;
  // Position x = r.width meets the layer's last column, so smaller x can give negative positions,
  // left of the layer.
  return pxPlacementInit(out, ((layer.width - 1) << 15) - int(r.width * s), 0, int(s), int(s));
}

TexturePlacement& pxPlaceHalfWide(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  const int a = ((layer.width - 1) * 98304 / divisor(r.width)) / 2;
  const int b = ((layer.height - 1) * 98304 / divisor(r.height)) / 2;
  // The larger step keeps the layer within about two thirds of both sides; the negative offset
  // below moves it right by a twentieth of the width.
  const int s = std::max(a, b);
  return pxPlacementInit(out, (-r.width * s) / 20, 0, s, s);
}

TexturePlacement& pxPlaceStamp(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  // At least 1, because the next line divides by it.
  const int tile = std::max(int(r.width * double(0.16f)), 1);
  const int s = ((layer.width - 1) << 15) / tile;
  // The layer's top row lands 3/7 of a tile above the bottom edge.
  return pxPlacementInit(out, 0, ((tile * 3) / 7 - r.height) * s + s / 2, s, s);
}

TexturePlacement& pxPlaceFramePiece(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  return centreOn(out, r, stretchScale(layer.width, r.width), stretchScale(layer.height, r.height));
}

TexturePlacement& pxPlaceFrameEdge(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  int scaleX = stretchScale(layer.width, r.width), scaleY = stretchScale(layer.height, r.height);
  // The axis with the smaller step is tiled with a whole number of layers, so no tile is cut. A
  // 100 x 21 layer on 1000 x 40 has steps 3244 and 16384; n is 5 and scaleX becomes 16384.
  if (scaleX <= scaleY) {
    const int n = int(double(r.width) * scaleY / divisor(layer.width) / 32768.0 + 0.5);
    scaleX = ((layer.width * n) << 15) / divisor(r.width);
  } else {
    const int n = int(double(r.height) * scaleX / divisor(layer.height) / 32768.0 + 0.5);
    scaleY = ((layer.height * n) << 15) / divisor(r.height);
  }
  return centreOn(out, r, scaleX, scaleY);
}

TexturePlacement& pxPlaceRegionScaled(TexturePlacement& out, const RegionRect& r, const IplImage& layer) {
  const int scaleX = stretchScale(layer.width, r.width), scaleY = stretchScale(layer.height, r.height);
  // Multiplying before dividing keeps the fraction: r.x 50, width 100 and scaleX 16384 give 8192.
  return pxPlacementInit(out, (r.x * scaleX) / divisor(r.width), (r.y * scaleY) / divisor(r.height), scaleX, scaleY);
}

}  // namespace faldrex
