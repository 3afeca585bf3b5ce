#pragma once
// The table builders under every tone curve, levels stage and auto-levels stage of the library.
#include "pixel/core/levels.h"
#include "pixel/presets/curve_set.h"

#include <vector>

namespace faldrex {

// Entries of a tone table built from control points.
constexpr int kCurveEntries = 1024;

// v limited to 0..1 (NaN counts as 0), then trunc((n - 1) * v + 0.5).
int curveIndex(float v, int n);

// A natural cubic spline through the points, in list order, sampled at i/1023 into 1024 Q15 entries
// (0..32767); single-precision working values. Flat before the first and after the last point.
LutTable buildCurveTable(const CurvePoints& points);

// The same spline in double precision through count points, into 1024 entries of 0..1023.
void drawCurve(int count, const double* x, const double* y, int* out);

// 512 entries of 0..512: index 2 * level, black and white points with a gamma between them.
LutTable buildLevelsTable(const GammaLevels& levels);

// The black and white points, as fractions of 255, at which the given shares of all three channels'
// samples together fall below respectively above them.
void findAutoLevels(const LevelsHistogram& histogram, float lowFraction, float highFraction, float* black,
                    float* white);

}  // namespace faldrex
