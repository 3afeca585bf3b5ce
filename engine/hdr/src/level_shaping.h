// A gentle global shaping of display levels towards an even histogram, for operators whose levels
// crowd into a few bands (a sky and a garden) and leave the tones between them empty.
#pragma once

#include <cstddef>

namespace Zal::hdr {

struct LevelShaping {
  // Share of the equalising curve in the blend with the levels as they are.
  float share;
  // A band of levels is stretched at most this many times its even share of the range, so that a
  // flat sky or wall gets more levels without its noise being brought out.
  float stretchLimit;
  // ... and squeezed to no less than this share, so that sparse shadows are not crushed into black.
  float squeezeLimit;
};

// Reshapes `levels` (0..255, the operator's output before its colour transform) in place with one
// monotonic curve from their own histogram; 0 and 255 keep their places, values outside are left.
void shapeLevels(float* levels, std::size_t count, const LevelShaping& shaping);

}  // namespace Zal::hdr
