// Conversions between the engine's display images and linear HDR images.
#pragma once

#include <opencv2/core.hpp>

namespace Zal::hdr {

// The display gamma of camera pictures: their bytes carry linear radiance^(1 / 2.2).
inline constexpr double kDisplayGamma = 2.2;

// A linear HDR image (32FC3, white 1.0) from an 8UC3 or 16UC3 display image, which tone mapping
// type 0 turns back into the same picture. Throws HdrError for any other image.
cv::Mat toLinearHdr(const cv::Mat& image);

}  // namespace Zal::hdr
