/*
 * Turns an old effect number into a kernel and variant, then draws it. legacyEffect looks the
 * number up in a table of ranges, and runLegacyEffect switches on the kernel found and passes the
 * variant on. Only the three texture kernels can make the result false; the other branches return
 * true whatever the kernel did.
 */
#include "fx/legacy_effects.h"

#include "fx/kernels.h"
#include "pixel/pipelines/texture.h"
#include "pixel/pipelines/tone_effects.h"
#include "pt/image_checks.h"

#include <array>

namespace faldrex {

namespace {

// Numbers first..last take variants variant, variant + 1, ...
struct LegacyRange {
  int first, last;
  LegacyKernel kernel;
  int variant;
};

using K = LegacyKernel;
// The ranges do not overlap, so their order does not affect the lookup. Numbers in the gaps, 8 to
// 16, 47 to 63 and 72 to 76, select nothing.
constexpr LegacyRange kLegacyRanges[] = {
    {1, 5, K::Lomo, 1},          {6, 7, K::Lomo2, 1},         {17, 17, K::SepiaVignette, 0},
    {18, 18, K::Vignette, 0},    {19, 23, K::Color, 1},       {24, 26, K::Lomo2, 3},
    {27, 27, K::ColorEffect, 11}, {28, 28, K::ColorEffect, 13}, {29, 32, K::ColorEffect, 3},
    {33, 33, K::ColorEffect, 8},  {34, 34, K::ColorEffect, 15}, {35, 35, K::ColorEffect, 12},
    {36, 36, K::ColorEffect, 7},  {37, 38, K::ColorEffect, 9},  {39, 39, K::ColorEffect, 14},
    {40, 44, K::BwColor, 1},     {45, 46, K::BwTexture, 1},   {64, 69, K::Texture, 1},
    {70, 71, K::Texture, 8},     {77, 81, K::Color2, 1},      {82, 82, K::Lomo2, 6},
    {83, 83, K::Lomo2, 17},      {84, 84, K::Texture3, 2},    {85, 85, K::Texture3, 5},
    {86, 86, K::Color2, 9},      {87, 87, K::Lomo2, 16},      {88, 89, K::Lomo2, 18},
    {90, 90, K::Texture3, 6},    {91, 91, K::Color2, 10},     {92, 92, K::Lomo2, 20},
    {93, 93, K::Texture3, 7},
};

}  // namespace

// The offset inside the range is added to its first variant: number 25 lies in 24 to 26, which
// starts at Lomo2 variant 3, so it gives variant 4.
LegacyEffect legacyEffect(int number) {
  for (const LegacyRange& range : kLegacyRanges)
    if (number >= range.first && number <= range.last)
      return {range.kernel, range.variant + number - range.first};
  return {};
}

bool runLegacyEffect(IplImage* src, IplImage* dst, IplImage* texture, int number, const EffectRegion* region) {
  const LegacyEffect effect = legacyEffect(number);
  const int n = effect.variant;
  switch (effect.kernel) {
    // Selecting nothing counts as success, and dst is left unwritten.
    case K::None: return true;
    case K::Lomo: applyLomo(src, dst, n, region); return true;
    case K::Lomo2: applyLomo2(src, dst, n, region); return true;
    case K::Vignette:
    case K::SepiaVignette:
      // A centre of -100 makes the fall-off radius half the longer side, and the negative amount
      // darkens.
      applyVignetting2(src, dst, -100, -100, 0.01f, 0.2f, 0.0f, region);
      // The sepia tone works on dst in place, so it must come after the vignette has been drawn
      // there; its source is not read and may be null.
      if (effect.kernel == K::SepiaVignette) applyClassic(nullptr, dst);
      return true;
    case K::Color: applyColor(src, dst, n, region); return true;
    case K::Color2: applyColor2(src, dst, n, region); return true;
    case K::ColorEffect: applyColorEffect(src, dst, n, region); return true;
    case K::BwColor: applyBwColor(src, dst, n, region); return true;
    // applyTexture and applyBwTexture report success as 0, which becomes true here.
    case K::Texture: return applyTexture(src, dst, texture, n, region) == 0;
    case K::BwTexture: return applyBwTexture(src, dst, texture, n, region) == 0;
    case K::Texture3:
      // applyTexture3 returns nothing, so an unreadable texture has to be caught before the call
      // to be reported as false.
      if (!isImage(texture, IPL_DEPTH_8U, 3)) return false;
      applyTexture3(src, dst, texture, n, region);
      return true;
  }
  // Every kernel returns inside the switch; this covers the path the language still allows past
  // it.
  return true;
}

}  // namespace faldrex
