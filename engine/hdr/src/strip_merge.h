// MergeLDR on all cores. MergeLDR scales every call's result by that call's own brightest
// channel, so strips merged apart would each get another scale; every strip therefore lends its
// first two pixels to two calibration pixels whose radiance is the largest any pixel can reach,
// and the lent pixels are merged afterwards in one small call with the same calibration. Every
// code then stands for the same radiance in every strip.
#pragma once

#include "frame_set.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zal::hdr {

// Merges `frames` (darkest first) with their exposure scales into three planes of codes (each
// frames.pixels() long). Returns the radiance, in MergeLDR's units, that the code of 1.0 stands
// for. The frames' planes change as MergeLDR changes them.
double mergeInStrips(const FrameSet& frames, const std::vector<float>& exposure,
                     const std::array<std::uint16_t*, 3>& codes);

}  // namespace Zal::hdr
