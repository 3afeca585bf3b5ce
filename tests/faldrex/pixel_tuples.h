#pragma once
// A pixel's channels as a tuple, so that an expectation prints all three when one differs.

#include "pixel/core/pixel.h"

#include <tuple>

namespace faldrex::testing {

inline std::tuple<int, int, int> rgb(const PixelQ15& p) { return {p.r, p.g, p.b}; }

}  // namespace faldrex::testing
