#pragma once
// Carrying a source photograph's metadata into a written file.
#include <FreeImage.h>

#include <string>

namespace Zal::io::detail {

// Copies the metadata that the encoder of `format` (JPEG or TIFF) writes from the picture at
// `sourcePath` into `bitmap`, and marks the orientation as upright (the pixels were turned when
// decoded). Only the source's header is read; false when it cannot be.
bool copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath);

}  // namespace Zal::io::detail
