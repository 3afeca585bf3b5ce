#pragma once
// OpenEXR files: every header, offset and chunk checked by our own reader against the file before
// OpenEXR reads anything, then the pixels read by OpenEXR a band of rows at a time, through a
// stream that a cancel ends.
#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <string>

namespace Zal::io::detail {

struct ExrCheck {
  enum Result { kGood, kDamaged, kUnsupported } result = kDamaged;
  std::string why;            // for a file that is not good
  std::uint64_t width = 0;    // of the data window, once it was read
  std::uint64_t height = 0;
};

// Reads the header, the chunk offsets and each chunk's own header. Good when the file is a
// single-part scan-line file or a single-level tiled file, every attribute whole inside the header,
// the channels full-resolution and every chunk inside the file.
ExrCheck checkExrFile(const std::string& path);

// The picture as 32FC3 BGR from its R, G and B channels, its luminance and chroma, or its
// luminance alone. Empty when the check fails, when OpenEXR fails (said to the current
// MessageCapture) or when `cancel` (may be null) turns true.
cv::Mat decodeExr(const std::string& path, const std::atomic<bool>* cancel);

}  // namespace Zal::io::detail
