#pragma once
// JPEG pixels decoded by libjpeg straight into the image the engine keeps: the picture's memory is
// written once, row by row, with no bitmap in between. Gives exactly the pixels of FreeImage's
// accurate JPEG decoding.
#include <opencv2/core.hpp>

#include <atomic>
#include <string>

namespace Zal::io::detail {

// The file's full-size picture as 8UC3 BGR, as stored (no orientation applied). Empty when the
// file is not a grey, YCbCr or RGB JPEG, when libjpeg gives up on it or when `cancel` (may be
// null) turns true: the caller then decodes it the general way, which reports what is wrong. A
// warning about the data (libjpeg's first, as FreeImage hears it) goes to the current
// MessageCapture only with a picture.
cv::Mat decodeJpegPixels(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
