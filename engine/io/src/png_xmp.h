#pragma once
// A PNG file's XMP packet, read by our own walk over its chunks.
#include <string>

namespace Zal::io::detail {

// The packet of the first whole iTXt chunk "XML:com.adobe.xmp", stored uncompressed as XMP stores
// it; empty when there is none. Chunks are read by their lengths up to IEND, each other one
// skipped unread; a chunk over the PNG readers' size limit, or a file cut short, ends the walk.
std::string readPngXmp(const std::string& path);

}  // namespace Zal::io::detail
