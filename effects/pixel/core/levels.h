#pragma once
// The statistics record of the auto-levels search and the levels-and-gamma record.
#include <array>
#include <cstdint>

namespace faldrex {

// Per channel 256 bins, in the order red, green, blue, and the number of pixels counted.
struct LevelsHistogram {
  std::array<std::array<std::int32_t, 256>, 3> bins{};
  std::int32_t count = 0;
};

// Black and white points on the 0..255 scale and a gamma exponent.
struct GammaLevels {
  int black;
  float gamma;
  int white;
};

}  // namespace faldrex
