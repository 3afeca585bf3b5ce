/*
 * Converts between slider positions and colour balance values, with kelvin and tint as the step
 * between them. The position scales are worked out here, while the faldrex library relates kelvin
 * and tint to balance values and to a pixel's colour. No state is kept between calls.
 */
#include "white_balance.h"

#include <faldrex/faldrex.h>

#include <algorithm>

namespace tarnwick::adjust {
namespace {

constexpr double kLowKelvin = 3000, kNeutralKelvin = 6504, kHighKelvin = 12000;
constexpr double kLowTint = 0.5, kNeutralTint = 1.001, kHighTint = 1.6;

// A value on a scale that is linear on each side of the neutral point.
double toPosition(double value, double low, double neutral, double high, int neutralPosition) {
  // The two halves have different slopes that meet at the neutral point: 4752 K gives 4500 * 1752
  // / 3504 = 2250, and 9252 K gives 4500 + 4500 * 2748 / 5496 = 6750.
  if (value <= neutral) return neutralPosition * (value - low) / (neutral - low);
  return neutralPosition + neutralPosition * (value - neutral) / (high - neutral);
}

double fromPosition(int position, double low, double neutral, double high, int neutralPosition) {
  if (position <= neutralPosition) return low + (neutral - low) * position / neutralPosition;
  return neutral + (high - neutral) * (position - neutralPosition) / neutralPosition;
}

SColourPositions clamped(SColourPositions p) {
  return {std::clamp(p.temperature, 0, 2 * kNeutralPositions.temperature),
          std::clamp(p.tint, 0, 2 * kNeutralPositions.tint)};
}

}  // namespace

SColourPositions positionsOf(double kelvin, double tint) {
  return {int(toPosition(kelvin, kLowKelvin, kNeutralKelvin, kHighKelvin, kNeutralPositions.temperature)),
          int(toPosition(tint, kLowTint, kNeutralTint, kHighTint, kNeutralPositions.tint))};
}

double kelvinOf(int p) { return fromPosition(p, kLowKelvin, kNeutralKelvin, kHighKelvin, kNeutralPositions.temperature); }

double tintOf(int q) { return fromPosition(q, kLowTint, kNeutralTint, kHighTint, kNeutralPositions.tint); }

SBalance balanceOf(SColourPositions positions) {
  SBalance b{0, 0, 0};
  // Answered without the library, so the neutral pair gives exact zeros whatever the model's
  // rounding.
  if (positions == kNeutralPositions) return b;
  ptTempToBalance(kelvinOf(positions.temperature), tintOf(positions.tint), &b.red, &b.green, &b.blue);
  return b;
}

SColourPositions positionsOfBalance(SBalance balance) {
  double kelvin = kNeutralKelvin, tint = kNeutralTint;
  ptBalanceToTemp(balance.red, balance.green, balance.blue, &kelvin, &tint);
  return clamped(positionsOf(kelvin, tint));
}

SColourPositions positionsOfPick(QRgb pixel) {
  double kelvin = kNeutralKelvin, tint = kNeutralTint;
  ptColorToTemp(qRed(pixel), qGreen(pixel), qBlue(pixel), &kelvin, &tint);
  // Limited before the conversion, unlike in positionsOfBalance: a pick beyond 12000 K counts as
  // 12000 K and lands on 9000, the slider's end.
  return positionsOf(std::clamp(kelvin, kLowKelvin, kHighKelvin), std::clamp(tint, kLowTint, kHighTint));
}

}  // namespace tarnwick::adjust
