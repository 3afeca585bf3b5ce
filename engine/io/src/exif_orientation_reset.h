#pragma once
// Marking copied EXIF metadata as describing upright pixels, once the pixels have been turned.
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>

namespace Zal::io::detail {

// Sets the orientation to 1 wherever the bitmap's encoders take it from: the parsed main EXIF
// model (TIFF) and the raw EXIF block (JPEG). Nothing changes when the bitmap has none.
void resetExifOrientation(FIBITMAP* bitmap);

// Sets the orientation entry of IFD0 in a raw EXIF block ("Exif", two zero bytes, then a TIFF
// structure) to 1. False when the block holds no such entry or is malformed; every offset is
// checked against the block's length.
bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length);

}  // namespace Zal::io::detail
