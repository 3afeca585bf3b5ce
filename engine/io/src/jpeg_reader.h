#pragma once
// JPEG pixels through libjpeg, straight into an OpenCV image. A cancel ends the decode at the
// next batch of rows or the next read of the file.
#include "pixel_read.h"
#include "zal/io/image_decoder.h"

#include <string>

namespace Zal::io::detail {

// 8UC3 BGR from greyscale, colour and CMYK files; in icon mode reduced by 2, 4 or 8 while
// decoding, as far as the larger side stays at least the icon's larger side.
PixelRead readJpeg(const std::string& path, const DecodeOptions& options);

}  // namespace Zal::io::detail
