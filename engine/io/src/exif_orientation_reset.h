#pragma once
// Marking copied EXIF metadata as describing upright pixels, once the pixels have been turned.
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>

namespace Zal::io::detail {

// Sets the orientation to 1 wherever the bitmap's encoders take it from: the parsed main EXIF
// model (TIFF) and the raw EXIF block (JPEG). Nothing changes when the bitmap has none.
void resetExifOrientation(FIBITMAP* bitmap);

// Unsigned numbers of 2 and 4 bytes in the block's byte order.
std::uint16_t readExifUInt16(bool bigEndian, const std::uint8_t* bytes);
std::uint32_t readExifUInt32(bool bigEndian, const std::uint8_t* bytes);
// Bytes per value of an EXIF field type; 0 for type 0 and unknown types.
std::uint32_t exifTypeSize(std::uint32_t type);

// Sets every orientation entry of a raw EXIF block ("Exif", two zero bytes, then a TIFF structure)
// to 1: IFD0 and, depth first, the Exif, GPS and Interoperability IFDs it points to, up to the
// first MakerNote (whose vendor data may hold anything). Reads and writes stay inside the block,
// each IFD is walked at most once, and an IFD whose entries run past the end is left alone. True
// when an entry was rewritten.
bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length);

}  // namespace Zal::io::detail
