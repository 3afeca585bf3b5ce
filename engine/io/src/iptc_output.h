#pragma once
// Encoding a picture with IPTC data, which FreeImage's own writers would rebuild from their model
// of it (JPEG) or cut to a quarter (TIFF): the data goes into the file as the source held it.
#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Zal::io::detail {

// Encodes `bitmap` as `format` into `stream` (written, read and sought) with `flags`. A JPEG gets
// the IPTC data in a Photoshop segment after its JFIF segment, where it fits one segment; a TIFF
// gets it as tag 33723 of its first directory. False when encoding or writing fails.
bool encodeWithIptc(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags, std::FILE* stream,
                    const std::vector<std::uint8_t>& iptc);

}  // namespace Zal::io::detail
