#pragma once
// The white-balance sliders' positions and the colour temperature model's values: temperature
// positions 0..9000 stand for 3000..12000 K with 4500 at 6504 K, tint positions 0..1100 for the
// green divisor 0.5..1.6 with 550 at 1.001.
namespace Zal::detail {

inline constexpr int kNeutralTemperaturePosition = 4500;
inline constexpr int kNeutralTintPosition = 550;

// Positions outside the sliders' ranges count as the nearer end.
double kelvinAt(int temperaturePosition);
double tintAt(int tintPosition);
// Values outside 3000..12000 K and 0.5..1.6 count as the nearer end; positions truncate.
int temperaturePositionOf(double kelvin);
int tintPositionOf(double tint);

}  // namespace Zal::detail
