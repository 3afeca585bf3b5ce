#pragma once

#include "hdr_planes.h"
#include "trevasc/trevasc.h"

namespace trevasc {

// Maps every channel logarithmically so that the darkest pixel maximum becomes 0 and the brightest
// 1.0. When all pixel maxima are equal the common maximum maps to 0.5 and every darker channel to 0.
void logTmo(const HdrPlanes& planes, LdrProgressFn progress);

}  // namespace trevasc
