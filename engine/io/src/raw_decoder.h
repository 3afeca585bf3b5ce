#pragma once
// Camera raw files through the system's raw converter.
#include <opencv2/core.hpp>

#include <string>

namespace Zal::io::detail {

// The raw file as 16-bit BGR, white-balanced as the camera recorded and encoded with the sRGB
// curve like every other decoded picture, upright. `fast` picks the converter's quickest
// interpolation. Empty when the converter gives no image.
cv::Mat decodeCameraRaw(const std::string& path, bool fast);

}  // namespace Zal::io::detail
