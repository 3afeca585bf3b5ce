// An 8-bit plane put through a table of levels and halved, without the full-size float plane.
#pragma once

#include <opencv2/core.hpp>

#include <array>

namespace Zal::hdr {

// cv::pyrDown of the CV_32F plane table[bytes(y, x)], value for value. The plane is built and halved
// strip by strip in parallel, each strip with the two rows either side that the 5 x 5 kernel
// reaches, so that no full-size plane is ever written.
cv::Mat halvedLevelPlane(const cv::Mat& bytes, const std::array<float, 256>& table);

// The CV_32F plane table[bytes(y, x)] at full size.
cv::Mat levelPlane(const cv::Mat& bytes, const std::array<float, 256>& table);

}  // namespace Zal::hdr
