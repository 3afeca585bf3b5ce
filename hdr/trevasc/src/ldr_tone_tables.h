// The 256-entry tables of the local tone mapper, indexed by a colour byte.
#pragma once

#include <array>

namespace trevasc {

struct LdrToneTables {
  // A third of the share of a pixel's own brightness in its gain: large for dark and bright
  // bytes, 0.1 x 0.333333 in the middle.
  std::array<float, 256> weight;
  // ln of the sRGB-decoded byte; byte 0 takes the value of byte 1.
  std::array<float, 256> logBrightness;
};

const LdrToneTables& ldrToneTables();

}  // namespace trevasc
