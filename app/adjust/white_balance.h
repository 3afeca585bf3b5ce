#pragma once
// The white balance as the panel's sliders hold it: temperature positions 0..9000 (4500 = 6504 K),
// tint positions 0..1100 (550 = tint 1.001), and the red, green and blue balance sliders, which
// show the same setting as channel levels 200 - value. The colour model itself is the effects
// library's.
#include <QRgb>

namespace tarnwick::adjust {

struct SColourPositions {
  int temperature;
  int tint;
  bool operator==(const SColourPositions&) const = default;
};

struct SBalance {
  int red, green, blue;
  bool operator==(const SBalance&) const = default;
};

constexpr SColourPositions kNeutralPositions{4500, 550};

// Kelvin and tint to slider positions, truncated toward zero (not clamped).
SColourPositions positionsOf(double kelvin, double tint);
// Slider positions to kelvin and tint.
double kelvinOf(int temperaturePosition);
double tintOf(int tintPosition);

// The balance sliders that show a temperature and tint pair; the neutral pair shows 0, 0, 0. The
// values may lie outside the sliders' -100..100, which the sliders limit.
SBalance balanceOf(SColourPositions positions);
// The pair whose light matches the balance sliders, within the sliders' ranges.
SColourPositions positionsOfBalance(SBalance balance);
// The pair that makes a picked pixel neutral, within the sliders' ranges.
SColourPositions positionsOfPick(QRgb pixel);

}  // namespace tarnwick::adjust
