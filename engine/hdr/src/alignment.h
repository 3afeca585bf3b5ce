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
// transforms chain; the two sides run at once. A frame takes its aligned planes only when they
// agree better with the neighbour's on the pixels well exposed in both, after exposure
// normalisation; otherwise it stays where it was and `log` hears why. `frames` needs
// kAlignmentSpares spares.
void alignFrames(FrameSet& frames, int anchor, const std::vector<double>& relative, const LogFn& log);

}  // namespace Zal::hdr
