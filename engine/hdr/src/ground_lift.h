// The block operator blends each pixel's level from the maps of the blocks around it, so dark ground
// beside a bright sky is mapped partly by the sky's blocks and sinks: a dark band some 40 pixels
// deep along a skyline. Raising that ground in the operator's input does not help (the blocks'
// maps follow it and darken its neighbours instead); its levels are raised afterwards, by a share of
// how much brighter its wide surroundings are.
#pragma once

#include <opencv2/core.hpp>

namespace Zal::hdr {

// The gains, on a plane coarser than `reducedLogs` (32F, the natural log of the luminance the
// operator maps, reduced by `scale`). Ground narrower than a few dozen pixels (a pole, a tree
// against the sky) is the picture's detail and keeps the operator's contrast; the bright side of an
// edge is never raised.
cv::Mat groundLiftOf(const cv::Mat& reducedLogs, double scale);

// Multiplies `levels` (width x height, display levels 0..255 before the colour transform) by the
// gain enlarged to full size; nothing is raised beyond 255, and 255 or above is left.
void liftGround(float* levels, int width, int height, const cv::Mat& lift);

}  // namespace Zal::hdr
