// Highlights clipped in every frame of a merge: the merge can only give them the darkest frame's
// white, so a clipped sun or sky is a flat plateau whose rim is as bright as its core, which local
// tone mapping turns into a white outline around a grey inside.
#pragma once

#include "frame_set.h"
#include "plane_arena.h"

#include <opencv2/core.hpp>

namespace Zal::hdr {

// Rebuilds the channels of `hdr` (32FC3, linear) that are clipped in the darkest frame of `frames`
// (frame 0): a channel clipped beside two recorded ones from its ratio to them as recorded nearby,
// a pixel clipped in every channel into a smooth dome that keeps the core the brightest part; a
// pixel with two channels clipped keeps the colour the darkest frame gives it. The
// working planes go into `workspace` as far as it holds them: memory that frame 0 does not lie in
// and whose contents may go.
void rebuildClippedHighlights(const FrameSet& frames, cv::Mat& hdr, const MemoryBlocks& workspace = {});

}  // namespace Zal::hdr
