#pragma once
// The older numbered effects: number 1 to 93 names a kernel and its variant.
#include "faldrex/faldrex.h"

namespace faldrex {

enum class LegacyKernel {
  None,
  Lomo,
  Lomo2,
  Vignette,       // the corner darkening of applyVignetting2 (-100, -100, 0.01, 0.2, 0)
  SepiaVignette,  // the same, then sepia
  Color,
  Color2,
  ColorEffect,
  BwColor,
  Texture,
  BwTexture,
  Texture3,
};

struct LegacyEffect {
  LegacyKernel kernel = LegacyKernel::None;
  int variant = 0;
};

// None for numbers that select nothing, those outside 1 to 93 included.
LegacyEffect legacyEffect(int number);

// Runs a numbered effect: false when it could not draw (images that do not fit, a texture the
// kernel needs missing or unreadable); true also for numbers that select nothing.
bool runLegacyEffect(IplImage* src, IplImage* dst, IplImage* texture, int number, const EffectRegion* region);

}  // namespace faldrex
