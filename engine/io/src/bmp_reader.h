#pragma once
// BMP files, read by OpenCV's decoder once our own header check has passed.
#include <opencv2/core.hpp>

#include <string>

namespace Zal::io::detail {

// The picture as 8UC3 BGR; empty when the decoder cannot read it (said to the current
// MessageCapture).
cv::Mat decodeBmp(const std::string& path);

}  // namespace Zal::io::detail
