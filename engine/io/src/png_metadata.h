#pragma once
// A PNG file's XMP packet and comment, read by our own walk over its chunks.
#include <string>

namespace Zal::io::detail {

struct PngMetadata {
  std::string xmp;      // the packet of the first whole iTXt chunk "XML:com.adobe.xmp"
  std::string comment;  // the text of the first whole text chunk "Comment", in UTF-8
};

// Each part is empty where the file holds none. Text chunks (tEXt, zTXt, iTXt) up to the PNG
// readers' chunk size limit are read whole and taken when their checksum holds; compressed text is
// inflated up to the size an uncompressed iTXt text of its keyword may have within that limit
// (pngTextLimit), and left out when it would inflate further. Chunks are read by their lengths up to
// IEND, each other one skipped unread; a file cut short ends the walk.
PngMetadata readPngMetadata(const std::string& path);

}  // namespace Zal::io::detail
