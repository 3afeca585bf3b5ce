// The gain setters and the setters that store values.
#include "pt/numeric.h"
#include "pt/setters.h"
#include "pt/temperature.h"

#include <cmath>

namespace faldrex {

namespace {

// Multiplies into the stored gains, so exposure and white balance combine and repeated calls
// accumulate.
void scaleGains(ColorMap& map, double red, double green, double blue) {
  map.gains[0] = truncSaturate(map.gains[0] * red);
  map.gains[1] = truncSaturate(map.gains[1] * green);
  map.gains[2] = truncSaturate(map.gains[2] * blue);
  map.renderFlags |= kRenderGains;
}

}  // namespace

void realExposure(ColorMap& map, int ev100) {
  if (ev100 == 0) return;
  // Hundredths of a stop become a factor: 100 gives 2, taking a unit gain of 8192 to 16384.
  const float f = float(std::pow(2.0, double(float(ev100 * 0.01f))));
  scaleGains(map, f, f, f);
}

void whiteBalance(ColorMap& map, double temperature, double tint) {
  if (temperature == 6504.0 && tint == 1.001) return;
  // A NaN passes the neutral test above, as it equals nothing, and would otherwise spread into all
  // three gains.
  if (std::isnan(temperature) || std::isnan(tint)) return;
  const LightColour light = tempTintToRgb(temperature, tint);
  const double r = 1 / light.r, g = 1 / light.g, b = 1 / light.b;
  // Divided by the luma of the inverse, so that a grey keeps its luma.
  const double l = 0.299 * r + 0.587 * g + 0.114 * b;
  scaleGains(map, r / l, g / l, b / l);
}

void adjustColorGlobal(ColorMap& map, int hue, int saturation) {
  if (hue == 0 && saturation == 0) return;
  // Brings negative angles to zero or above, as % keeps the sign: -30 becomes 330 and is stored as
  // 3300.
  if (hue < 0) hue += ((-hue) / 360 + 1) * 360;
  map.hueRotation = (hue % 360) * 10;
  // Percent change around the unit 256: 50 gives 384, -100 gives 0, which removes all chroma.
  map.saturation = (saturation * 256) / 100 + 256;
  // Rotation and saturation use the curve variant; a new map's identity curve leaves luma
  // unchanged there.
  map.mapFlags |= kMapCurve;
}

void adjustColor(ColorMap& map, const int* hue, const int* saturation, const int* lightness) {
  if (!hue || !saturation || !lightness) return;
  for (int k = 0; k < kHueSectors; ++k) {
    map.hueOffsets[k] = hue[k] * 4;  // one unit is 0.4 degree
    map.hueSaturations[k] = (saturation[k] * 256) / 100 + 256;
    // 100 percent is 16384, half of one in Q15.
    map.hueLightness[k] = (lightness[k] * 16384) / 100;
  }
  map.mapFlags |= kMapHueTable;
}

void blend(ColorMap& map, int amount) {
  if (amount == 0) return;
  map.blendAmount = amount;
  map.mapFlags |= kMapBlend;
}

void technicolor(ColorMap& map, const float (&c)[6]) {
  // Stored in Q15: 0.5 becomes 16384.
  for (int k = 0; k < 6; ++k) map.technicolor[k] = truncSaturate(c[k] * 32768.0);
  map.renderFlags |= kRenderTechnicolor;
}

// Overwrites earlier values and sets no flag.
void lensCorrection(ColorMap& map, int amount, int size) {
  map.lensAmount = amount;
  map.lensSize = size;
}

void aberration(ColorMap& map, int red, int blue) {
  map.aberrationRed = red;
  map.aberrationBlue = blue;
}

}  // namespace faldrex
