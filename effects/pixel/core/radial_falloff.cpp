/*
 * Precomputes the centre and integer terms that the per-pixel factor reads, so begin() must run
 * first.
 */
#include "pixel/core/radial_falloff.h"

#include <algorithm>
#include <cmath>

namespace faldrex {

void RadialFalloffState::begin(int width, int height, const FalloffParams& params) {
  centreX = width >> 1;
  centreY = height >> 1;
  brighten = params.amount > 0;
  amount = ((brighten ? params.amount : -params.amount) << 8) / 100;
  const int longer = width > height ? width : height;
  // At 32768 the square is 2^30, which still fits an int and leaves invRadiusSq at 1.
  const int radius = int(std::clamp(longer * std::pow(2.0, params.size * 0.01), 1.0, 32768.0));
  radiusSq = radius * radius;
  invRadiusSq = 1073741824 / radiusSq;
}

}  // namespace faldrex
