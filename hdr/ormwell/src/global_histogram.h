// The global operator: one level curve for the whole image from its histogram of log luminance.
#pragma once

#include "progress.h"

namespace ormwell {

// Writes the level (0..255) of every pixel of `lum` into `lumout`; x = intensity mixes the split
// point between the population median (0) and the arithmetic middle (1). Returns 1.
int tmoGlobal(const float* lum, float* lumout, int width, int height, float lummax, float lmin, float lumoffset,
              float intensity, const Progress& progress);

}  // namespace ormwell
