#pragma once
// The outcome of one of our own pixel readers, which check the caller's cancel while they decode.
#include <opencv2/core.hpp>

namespace Zal::io::detail {

struct PixelRead {
  enum class Outcome {
    NotHandled,  // a layout this reader leaves to FreeImage
    Decoded,
    Cancelled,
    Failed,  // the decoder's messages are in the caller's MessageCapture
  };
  Outcome outcome = Outcome::NotHandled;
  cv::Mat image;          // BGR, 8UC3, 16UC3 or 32FC3, as stored (no orientation applied)
  cv::Size storedSize;    // of the stored picture, before a reduction while decoding
};

}  // namespace Zal::io::detail
