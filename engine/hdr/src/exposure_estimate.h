// Relative exposures estimated from the frames themselves, from samples of their pixels.
#pragma once

#include "frame_set.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Zal::hdr {

using ByteSample = std::array<std::uint8_t, 3>;

// A grid of samples of an 8UC3 or 16UC3 image, or of a loaded frame; the same grid for every
// image of one size.
std::vector<ByteSample> sampleImage(const cv::Mat& image);
std::vector<ByteSample> sampleFrame(const FrameSet& frames, int k);

// Mean linear brightness of the samples.
double meanBrightness(const std::vector<ByteSample>& samples);

// The linear exposures of frames in exposure order (the darkest has 1): each neighbour's ratio of
// medians over the samples well exposed in both, chained.
std::vector<double> chainedExposures(const std::vector<std::vector<ByteSample>>& darkestFirst);

}  // namespace Zal::hdr
