#pragma once
// Decoding of one file, without progress reports.
#include "zal/io/image_decoder.h"

namespace Zal::io::detail {

bool isCancelled(const DecodeOptions& options);
IoStatus cancelledStatus();

DecodeResult decodeFile(const std::string& path, const DecodeOptions& options);

// The largest size within width x height with the aspect of `size`, at least 1 x 1; `size`
// itself when it fits already.
cv::Size fitWithin(cv::Size size, int width, int height);

}  // namespace Zal::io::detail
