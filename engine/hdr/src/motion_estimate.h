// The rigid motion between two frames of a bracket, measured on what both recorded.
#pragma once

#include "frame_set.h"

#include <opencv2/core.hpp>

#include <optional>

namespace Zal::hdr {

// The rotation and shift that carry `moving` onto `reference` (frames of one FrameSet with linear
// exposures `movingExposure` and `referenceExposure`), as the matrix that maps a pixel of the
// reference to where it lies in `moving`. Both frames are compared at the darker one's exposure,
// each clamped to the range of radiance that both recorded, so that highlights clipped in the
// brighter frame and shadows lost in the darker one look alike in both. Nothing when the frames
// have too little in common or the estimate does not settle. A rotation too small to matter comes
// back as a whole-pixel shift.
std::optional<cv::Matx23f> estimateMotion(const FrameSet& frames, int reference, double referenceExposure,
                                          int moving, double movingExposure);

// Frame k's planes moved by `motion` (as estimateMotion gives it) into `out`; what comes in at the
// border repeats the edge.
void moveFrame(const FrameSet& frames, int k, const cv::Matx23f& motion, const FrameSet::Frame& out);

// The same moved planes at every step-th pixel of every step-th row only, into `out` (grid
// rows of ceil(width / step) samples, ceil(height / step) rows), sample for sample as moveFrame
// computes them.
void moveFrameSampled(const FrameSet& frames, int k, const cv::Matx23f& motion, int step, const FrameSet::Frame& out);

}  // namespace Zal::hdr
