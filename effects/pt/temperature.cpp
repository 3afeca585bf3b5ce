/*
 * Converts a temperature and tint to a light colour and back. The forward direction is a closed
 * formula; the reverse searches it by bisection, so a change to the formula moves both. The
 * balance triple is built on the forward direction and the image picker on the reverse.
 * Temperatures and tints are clamped to the model's range on the way in and out.
 */
#include "pt/temperature.h"

#include "pt/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace faldrex {

void clampTempTint(double* temperature, double* tint) {
  if (*temperature < 1200) *temperature = 1200;
  if (*temperature > 12000) *temperature = 12000;
  if (*tint < 0.02) *tint = 0.02;
  if (*tint > 5.0) *tint = 5.0;
}

namespace {

// Chromaticity x of the daylight locus.
double locusX(double t) {
  const double t2 = t * t, t3 = t2 * t;
  if (t <= 4000) return 2.7475e8 / t3 - 9.8598e5 / t2 + 1174.44 / t + 0.145986;
  if (t <= 7000) return -4.607e9 / t3 + 2.9678e6 / t2 + 99.11 / t + 0.244063;
  return -2.0064e9 / t3 + 1.9018e6 / t2 + 247.48 / t + 0.23704;
}

}  // namespace

LightColour tempTintToRgb(double temperature, double tint) {
  clampTempTint(&temperature, &tint);
  const double x = locusX(temperature);
  const double y = -3 * x * x + 2.87 * x - 0.275;
  // Chromaticity to XYZ at luminance 1, then the matrix to linear RGB; the tint afterwards divides
  // green alone.
  const double X = x / y, Y = 1, Z = (1 - x - y) / y;
  double r = 3.24071 * X - 1.53726 * Y - 0.498571 * Z;
  double g = -0.969258 * X + 1.87599 * Y + 0.0415557 * Z;
  const double b = 0.0556352 * X - 0.203996 * Y + 1.05707 * Z;
  g = g / tint;
  double m = r;
  if (m < g) m = g;
  if (m < b) m = b;
  return {r / m, g / m, b / m};
}

void rgbToTempTint(double r, double g, double b, double* temperature, double* tint) {
  // The negated tests also catch NaN; r and g must be positive because both end up as divisors
  // below.
  if (!(r > 0) || !(g > 0) || std::isnan(b)) {
    *temperature = kNeutralTemperature;
    *tint = kNeutralTint;
    return;
  }
  // The bracket is wider than the model: beyond 12000 the light stays constant, so a very blue
  // sample drives the search toward 20000 and the last clamp returns 12000.
  double lo = 1000, hi = 20000;
  *temperature = (lo + hi) / 2;
  LightColour light{};
  while (hi - lo > 1) {
    light = tempTintToRgb(*temperature, 1.0);
    if (b / r < light.b / light.r)
      hi = *temperature;
    else
      lo = *temperature;
    *temperature = (lo + hi) / 2;
  }
  *tint = (light.g / light.r) / (g / r);
  if (std::isnan(*tint)) *tint = kNeutralTint;  // an infinite red
  clampTempTint(temperature, tint);
}

void tempToBalance(double temperature, double tint, int* r, int* g, int* b) {
  LightColour c = tempTintToRgb(temperature, tint);
  const double mean = (c.r + c.g + c.b) / 3;
  const int sum = *r + *g + *b;
  // A 100, 100, 100 triple gives level 120, so a neutral light returns about 80 each.
  const double level = 200 - 0.8 * sum / 3;
  c = {c.r * level / mean, c.g * level / mean, c.b * level / mean};
  // Scaling all three keeps their ratios: 400, 200, 100 becomes 300, 150, 75.
  if (300 < c.r) c = {300, c.g * 300 / c.r, c.b * 300 / c.r};
  if (300 < c.g) c = {c.r * 300 / c.g, 300, c.b * 300 / c.g};
  if (300 < c.b) c = {c.r * 300 / c.b, c.g * 300 / c.b, 300};
  *r = 200 - truncSaturate(c.r);
  *g = 200 - truncSaturate(c.g);
  *b = 200 - truncSaturate(c.b);
}

bool pickTemp(const IplImage* image, int x, int y, int radius, double* temperature, double* tint) {
  if (!image || image->depth != IPL_DEPTH_8U || image->nChannels != 3 || !image->imageData) return false;
  const auto bound = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
  // Half-open bounds, in 64 bits so the sums cannot overflow: x = 0 with radius 1 covers columns 0
  // and 1.
  const int left = bound(std::int64_t(x) - radius, image->width), right = bound(std::int64_t(x) + radius + 1, image->width);
  const int top = bound(std::int64_t(y) - radius, image->height), bottom = bound(std::int64_t(y) + radius + 1, image->height);
  std::int64_t sum[3] = {0, 0, 0}, count = 0;
  for (int row = top; row < bottom; ++row) {
    const auto* px = reinterpret_cast<const std::uint8_t*>(image->imageData) + std::ptrdiff_t(row) * image->widthStep;
    for (int col = left; col < right; ++col, ++count)
      for (int c = 0; c < 3; ++c) sum[c] += px[3 * col + c];
  }
  // 0/0 of an empty square reaches rgbToTempTint as NaN, which answers with the neutral pair.
  const double scale = double(count) * 255;
  rgbToTempTint(double(sum[2]) / scale, double(sum[1]) / scale, double(sum[0]) / scale, temperature, tint);
  return true;
}

}  // namespace faldrex
