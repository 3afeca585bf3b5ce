// The tone setters: each builds a curve over x = i/1023 and composes it after the map's curve.
#include "pt/setters.h"

#include <array>
#include <cmath>

namespace faldrex {

int clampCurveValue(double v) {
  if (v > 1023) return 1023;
  if (!(v >= 0)) return 0;
  return int(v);
}

int clampCurveInt(int v) { return v < 0 ? 0 : (v > 1023 ? 1023 : v); }

void composeCurve(const int* curve, ColorMap& map) {
  for (int i = 0; i < kCurveSize; ++i) map.curve[i] = clampCurveInt(curve[map.curve[i]]);
  map.mapFlags |= kMapCurve;
}

namespace {

using ToneCurve = std::array<int, kCurveSize>;

constexpr double kStep = 0.0009775171065493646;  // 1/1023

// Composes the curve whose entry i is value(i, x) with x = i/1023.
template <class Value>
void composeBuilt(ColorMap& map, Value value) {
  ToneCurve curve;
  for (int i = 0; i < kCurveSize; ++i) curve[i] = value(i, i * kStep);
  composeCurve(curve.data(), map);
}

}  // namespace

void brightness(ColorMap& map, int amount) {
  if (amount == 0) return;
  // A circular arc through (0, 0) and (1, 1).
  const double r = 141.421356237 / amount;
  composeBuilt(map, [&](int, double x) {
    const double base = 1 - x - 0.707106781188095 * r;
    const double s = std::sqrt(1 - 1.41421356237 * r + 2.82842712474 * x * r + 0.5 * r * r);
    return clampCurveValue((amount > 0 ? base + s : base - s) * 1023.0);
  });
}

void exposure(ColorMap& map, int amount) {
  if (amount == 0) return;
  composeBuilt(map, [&](int i, double) { return clampCurveInt(i + ((1023 - i) * i * amount) / 65536); });
}

void lightDark(ColorMap& map, int light, int dark) {
  if (light == 0 && dark == 0) return;
  int e = -light;
  if (e > 0) e = e * 68 / 100;
  if (dark > 0) dark = dark * 68 / 100;
  const double tE = std::tan((e + 100) * 0.00785398163397425);
  const double tD = std::tan((dark + 100) * 0.00785398163397425);
  composeBuilt(map, [&](int i, double x) {
    // Shadows: a cubic through (0, 0) and (0.5, 0.5) with slope tD at black; highlights: through
    // (0.5, 0.5) and (1, 1) with slope tE at white.
    const double y = i < 512 ? 4 * (tD - 1) * x * x * x + 4 * (1 - tD) * x * x + tD * x
                             : 4 * (tE - 1) * x * x * x + 8 * (1 - tE) * x * x + (5 * tE - 4) * x + 1 - tE;
    return clampCurveValue(y * 1023.0);
  });
}

void contrast(ColorMap& map, int amount) {
  if (amount == 0) return;
  if (amount < -33) amount = -33;
  composeBuilt(map, [&](int i, double) {
    return clampCurveInt(i + (((1024 - i) * i * (i - 511)) / 128 * amount) / 131072);
  });
}

void whiteBlackPoint(ColorMap& map, int white, int black) {
  if ((white == 255 && black == 0) || white < black) return;
  const int w = white * 1023 / 255, b = black * 1023 / 255;
  composeBuilt(map, [&](int i, double) { return i <= b ? 0 : (i >= w ? 1023 : (i - b) * 1023 / (w - b)); });
}

}  // namespace faldrex
