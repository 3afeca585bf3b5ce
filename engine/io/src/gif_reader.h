#pragma once
// GIF files read by our own decoder: the first picture of the file, through its palette.
#include <opencv2/core.hpp>

#include <atomic>
#include <string>

namespace Zal::io::detail {

// The first picture at its own size as 8UC3 BGR. Empty when the file holds no picture, when its
// data is damaged or ends early (said to the current MessageCapture), or when `cancel` (may be
// null) turns true. The caller has checked the declared sizes against its limit: nothing is
// allocated here beyond the file's bytes and the picture.
cv::Mat decodeGif(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
