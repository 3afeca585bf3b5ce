// A local operator of broad reach lifts the levels on the bright side of a strong edge and sinks
// them on the dark side, as far as it reaches: a halo tens of pixels wide along a skyline. Its
// picture's large-scale levels are compared with one tone curve of the radiance's own
// edge-preserving base; the departures from that curve are taken out, the finer detail stays.
#pragma once

#include <opencv2/core.hpp>

namespace Zal::hdr {

// Evens out the halos of `picture` (8UC3, the operator's output) against `logLuminance` (32F, the
// natural logarithm of the luminance it tone-mapped), keeping each pixel's colour ratios. The step
// keeps its full-size levels in `workspace` (32F, the picture's size) when one is given, so that a
// caller's plane that is no longer needed takes the place of fresh memory.
void flattenHalos(cv::Mat& picture, const cv::Mat& logLuminance, const cv::Mat& workspace = {});

}  // namespace Zal::hdr
