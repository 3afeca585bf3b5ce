#pragma once
// Camera raw files through the system's raw converter.
#include "zal/io/exif_info.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <chrono>
#include <string>

namespace Zal::io::detail {

// The raw file as 16-bit BGR, white-balanced as the camera recorded and encoded with the sRGB
// curve like every other decoded picture, upright. `fast` picks the converter's quickest
// interpolation. The converter is stopped after `timeLimit` or soon after `cancel` turns true.
// Empty when the converter gives no image, with `error` saying why.
cv::Mat decodeCameraRaw(const std::string& path, bool fast, std::chrono::milliseconds timeLimit,
                        const std::atomic<bool>* cancel, std::string& error);

// The shooting data the converter reads from the file; none when it cannot.
ExifInfo readCameraRawExif(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
