// Our ghost suppression ahead of MergeLDR.
#pragma once

#include "frame_set.h"
#include "zal_hdr/log.h"

#include <vector>

namespace Zal::hdr {

// Takes out what moved between the frames (darkest first, `relative` their linear exposures). The
// reference of a pixel is the anchor, or where the anchor clipped or is black, the nearest frame
// that recorded it; where the reference's sample is well exposed, a sample of another frame whose
// exposure-normalised value disagrees with it beyond the spread that frame pair shows at that level
// and place becomes what that frame would have recorded of the reference's view, blended in with a
// weight that fades out around the moving object. A difference that clipping explains (the brighter
// frame of the two at or near clipping where the darker one's light would be too) is no motion. No sample loses its weight in the merge, and a
// sample the reference cannot stand in for is never changed.
void suppressGhosts(FrameSet& frames, int anchor, const std::vector<double>& relative, const LogFn& log);

}  // namespace Zal::hdr
