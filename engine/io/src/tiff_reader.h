#pragma once
// TIFF pixels through libtiff, strip by strip or tile by tile straight into an OpenCV image,
// checking the cancel between them.
#include "pixel_read.h"
#include "zal/io/image_decoder.h"

#include <string>

namespace Zal::io::detail {

// Reads the first picture of interleaved greyscale, RGB or RGBA files with 8- or 16-bit integer
// or 32-bit float samples (alpha dropped); other layouts are NotHandled.
PixelRead readTiff(const std::string& path, const DecodeOptions& options);

}  // namespace Zal::io::detail
