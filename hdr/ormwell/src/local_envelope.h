// The local envelope operator: detail of the log brightest channel, normalised and stretched
// between its local lower and upper envelopes, carried back to the colour channels by the tables.
#pragma once

#include "progress.h"

#include <cstdint>

namespace ormwell {

// Writes 3 bytes per pixel (plane order 0, 1, 2) to `out`, rowPadding bytes skipped after each row.
// When working memory runs out it prints the message of the place that failed and writes nothing.
void tmoLocalEnvelope(int width, int height, const float* ratio, const float* lum, float intensity, float lumoffset,
                      float gamma, std::uint8_t* out, int rowPadding, const float* T1, const std::uint8_t* T2,
                      const float* T3, const float* T4, const float* T5, const Progress& progress);

}  // namespace ormwell
