/*
 * Maps slider positions to model values and back along two straight segments that meet at the
 * neutral point, so each half of a slider has its own step: position 2250 gives 3000 + 1752 = 4752
 * K.
 */
#include "edit/white_balance_scale.h"

#include <algorithm>

namespace Zal::detail {

double kelvinAt(int temperaturePosition) {
  const double p = std::clamp(temperaturePosition, 0, 9000);
  return p <= 4500 ? 3000.0 + 3504.0 * p / 4500.0 : 6504.0 + 5496.0 * (p - 4500.0) / 4500.0;
}

double tintAt(int tintPosition) {
  const double q = std::clamp(tintPosition, 0, 1100);
  return q <= 550 ? 0.5 + 0.501 * q / 550.0 : 1.001 + 0.599 * (q - 550.0) / 550.0;
}

int temperaturePositionOf(double kelvin) {
  const double t = std::clamp(kelvin, 3000.0, 12000.0);
  // 4752.5 K works out at about 2250.6 and yields 2250.
  return int(t <= 6504.0 ? 4500.0 * (t - 3000.0) / 3504.0 : 4500.0 + 4500.0 * (t - 6504.0) / 5496.0);
}

int tintPositionOf(double tint) {
  const double t = std::clamp(tint, 0.5, 1.6);
  return int(t <= 1.001 ? 550.0 * (t - 0.5) / 0.501 : 550.0 + 550.0 * (t - 1.001) / 0.599);
}

}  // namespace Zal::detail
