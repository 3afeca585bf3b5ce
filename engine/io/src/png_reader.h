#pragma once
// PNG files read with libpng, row by row into the image the engine keeps.
#include <opencv2/core.hpp>

#include <atomic>
#include <string>

namespace Zal::io::detail {

// The picture as 8UC3 or 16UC3 BGR: grey and palette colours spread to three channels, alpha and
// transparency dropped, the file's gamma applied as FreeImage applied it. Empty when libpng gives
// up (its message goes to the current MessageCapture) or when `cancel` (may be null) turns true.
cv::Mat decodePng(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
