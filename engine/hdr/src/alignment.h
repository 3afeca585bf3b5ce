// Alignment of the frames of a merge with Trevasc's AlignLDR.
#pragma once

#include "frame_set.h"
#include "zal_hdr/log.h"

#include <vector>

namespace Zal::hdr {

// Frames that need this many spares for alignFrames.
inline constexpr int kAlignmentSpares = 2;

// Aligns the frames (darkest first, `relative` their linear exposures) outwards from `anchor`:
// each frame to its neighbour nearer the anchor, which is already aligned, so that the
// transforms chain; the darker side first, then the brighter. Two candidates compete: AlignLDR's
// planes and the frame moved by the rotation and shift measured on what both frames recorded
// (estimateMotion). A frame takes the candidate that agrees best with the neighbour on the pixels
// well exposed in all, after exposure normalisation, and only when it agrees better than the
// frame as it was; otherwise it stays where it was and `log` hears why. `frames` needs
// kAlignmentSpares spares.
void alignFrames(FrameSet& frames, int anchor, const std::vector<double>& relative, const LogFn& log);

}  // namespace Zal::hdr
