#pragma once
// Colour temperature and tint against the colour of the light, on the daylight locus, in double
// precision. The model works on 1200..12000 K and tints of 0.02..5 (1.0 neutral).
#include <opencv2/core/core_c.h>

namespace faldrex {

// The neutral result when no light colour can be matched (a black or empty sample).
constexpr double kNeutralTemperature = 6504.0;
constexpr double kNeutralTint = 1.0;

struct LightColour {
  double r, g, b;
};

void clampTempTint(double* temperature, double* tint);

// The light colour, scaled so that its largest component is 1.
LightColour tempTintToRgb(double temperature, double tint);

// Bisection on the blue-to-red ratio (15 evaluations), then the tint from the green-to-red ratio.
// A colour without red or green, or with a NaN component, gives the neutral pair.
void rgbToTempTint(double r, double g, double b, double* temperature, double* tint);

// The balance triple of a temperature and tint at the level of the incoming triple.
void tempToBalance(double temperature, double tint, int* r, int* g, int* b);

// The temperature and tint of the mean colour of the square of the given radius around (x, y) of an
// 8-bit BGR image, clipped to the image. False, outputs untouched, for other images; an empty or
// black square gives the neutral pair.
bool pickTemp(const IplImage* image, int x, int y, int radius, double* temperature, double* tint);

}  // namespace faldrex
