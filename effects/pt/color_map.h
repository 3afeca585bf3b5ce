#pragma once
// The colour map: a whole set of photo adjustments collected by the setters and rendered in one
// pass. A plain record: a copy of all fields is a complete, independent map.
#include "pt/histography.h"

#include <cstdint>

namespace faldrex {

// Bits of ColorMap::mapFlags: they select the render variant.
enum MapFlag : std::int32_t { kMapCurve = 1, kMapHueTable = 2, kMapBlend = 4 };
// Bits of ColorMap::renderFlags.
enum RenderFlag : std::int32_t { kRenderGains = 8, kRenderTechnicolor = 256 };

constexpr int kHueSectors = 12;
constexpr int kCurveSize = 1024;
constexpr int kUnitGain = 8192;       // gains: 8192 = 1.0
constexpr int kUnitSaturation = 256;  // chroma factors: 256 = 1.0

}  // namespace faldrex

// The record behind the opaque handle of the C interface; fields in this order.
struct ColorMap {
  std::int32_t mapFlags;
  std::int32_t renderFlags;
  std::int32_t curve[faldrex::kCurveSize];  // tone curve on luma, 0..1023 to 0..1023
  std::int32_t gains[3];                    // red, green, blue
  std::int32_t lensAmount;                  // percent, -100..100; 0 off
  std::int32_t lensSize;                    // radius = larger frame side x 2^(lensSize / 100)
  std::int32_t saturation;
  std::int32_t blendAmount;  // percent weight of the second source
  std::int32_t hueRotation;  // tenths of a degree
  std::int32_t technicolor[6];
  std::int32_t aberrationRed;
  std::int32_t aberrationBlue;
  // One entry per 30-degree hue sector: hue offsets in tenths of a degree, chroma factors, and
  // lightness shifts in Q15 of the pixel's chroma range.
  std::int32_t hueOffsets[faldrex::kHueSectors];
  std::int32_t hueSaturations[faldrex::kHueSectors];
  std::int32_t hueLightness[faldrex::kHueSectors];
  Histography histography;
};

namespace faldrex {

// Handles of all three kinds come from this allocator, cleared, so that one routine frees any.
void* allocateHandle(std::size_t bytes);
void freeHandle(void* handle);

ColorMap* newColorMap(const Histography* histography);
ColorMap* cloneColorMap(const ColorMap& map);

}  // namespace faldrex
