#pragma once
// Carrying a source photograph's metadata into a written file.
#include <FreeImage.h>

#include <string>

namespace Zal::io::detail {

// Copies the metadata that the encoder of `format` (JPEG or TIFF) writes from the picture at
// `sourcePath` (a JPEG's EXIF block and XMP packet, a TIFF's XMP packet) into `bitmap`, the EXIF
// block with its orientation set upright (the pixels were turned when decoded) and only when no
// other orientation can be read from it, the XMP packet's orientation upright too (into a JPEG only
// a packet that one XMP segment holds). Only the source's header is read, by our own readers; false
// when it cannot be.
bool copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath);

}  // namespace Zal::io::detail
