#pragma once

#include "hdr_planes.h"
#include "trevasc/trevasc.h"

namespace trevasc {

// Copies the planes code for code, reporting 0 .. (n - 1) / step with step = n / 100.
void linearTmo(const HdrPlanes& planes, LdrProgressFn progress);

}  // namespace trevasc
