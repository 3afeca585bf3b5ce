#pragma once
// BMP files, read by a reader of our own once the header check has passed: 1-, 4- and 8-bit
// palettes (also run-length coded), 16-bit 5-5-5 and 5-6-5, 24- and 32-bit pixels, bottom-up or
// top-down rows.
#include <opencv2/core.hpp>

#include <string>

namespace Zal::io::detail {

// The picture as 8UC3 BGR (alpha dropped); empty when the file cannot be read (said to the current
// MessageCapture).
cv::Mat decodeBmp(const std::string& path);

}  // namespace Zal::io::detail
