// An 8-bit plane put through a table of levels and reduced, without the full-size float plane.
#pragma once

#include <opencv2/core.hpp>

#include <array>

namespace Zal::hdr {

// cv::pyrDown applied `halvings` times (at least once) to the CV_32F plane table[bytes(y, x)],
// value for value. The plane is built and reduced strip by strip in parallel, each strip with the
// rows either side that the 5 x 5 kernel reaches at every level, so that neither the full-size
// plane nor any level between it and the result is ever written whole.
cv::Mat reducedLevelPlane(const cv::Mat& bytes, const std::array<float, 256>& table, int halvings);

// The CV_32F plane table[bytes(y, x)] at full size.
cv::Mat levelPlane(const cv::Mat& bytes, const std::array<float, 256>& table);

}  // namespace Zal::hdr
