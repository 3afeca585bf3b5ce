/*
 * Creates, copies and frees colour maps on the C heap; since memory arrives cleared, a new map
 * only needs its non-zero neutral values written.
 */
#include "pt/color_map.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace faldrex {

void* allocateHandle(std::size_t bytes) {
  void* handle = std::calloc(1, bytes);
  if (!handle) throw std::bad_alloc();
  return handle;
}

void freeHandle(void* handle) { std::free(handle); }

ColorMap* newColorMap(const Histography* histography) {
  auto* map = static_cast<ColorMap*>(allocateHandle(sizeof(ColorMap)));
  for (int i = 0; i < kCurveSize; ++i) map->curve[i] = i;
  for (std::int32_t& gain : map->gains) gain = kUnitGain;
  map->saturation = kUnitSaturation;
  // Without a histography the field keeps its zeros.
  if (histography) map->histography = *histography;
  return map;
}

ColorMap* cloneColorMap(const ColorMap& map) {
  auto* copy = static_cast<ColorMap*>(allocateHandle(sizeof(ColorMap)));
  // A byte copy is complete only while the record holds plain values and owns no memory.
  std::memcpy(copy, &map, sizeof(ColorMap));
  return copy;
}

}  // namespace faldrex
