// Our ghost suppression ahead of MergeLDR.
#pragma once

#include "frame_set.h"
#include "zal_hdr/log.h"

#include <vector>

namespace Zal::hdr {

// Drops what moved between the frames (darkest first, `relative` their linear exposures). Each
// region takes the best-exposed frame as its reference (the anchor, unless another frame is far
// better exposed there); a sample of another frame whose exposure-normalised value disagrees with
// the reference beyond the spread that frame pair shows at that level is dropped by clearing its
// bytes to 0, which MergeLDR gives no weight and does not carry into later frames. A sample is
// dropped only where the reference keeps a weight, so no pixel is left without one.
void suppressGhosts(FrameSet& frames, int anchor, const std::vector<double>& relative, const LogFn& log);

}  // namespace Zal::hdr
