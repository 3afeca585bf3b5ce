#pragma once
// Carrying a source photograph's metadata into a written file.
#include <FreeImage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zal::io::detail {

// Copies the metadata of the picture at `sourcePath` that a file of `format` holds into `bitmap`
// for FreeImage's encoder: the EXIF block into a JPEG, the XMP packet into a JPEG (one XMP
// segment's worth at most), a TIFF or a PNG, the comment into a JPEG or a PNG. The source's EXIF,
// XMP, IPTC data and comment are read by our own readers: a JPEG's segments, a TIFF's tags, a PNG's
// text chunks, a camera raw file's TIFF structure or, for a RAF, its preview JPEG's segments. Where
// the pixels were turned upright when decoded (a JPEG source with an EXIF orientation other than 1,
// and every camera raw source), the EXIF and XMP orientations are set to 1, and an EXIF block
// whose orientation cannot be read or set is left out, as is an XMP packet too malformed to set.
// Other sources keep their orientation. Returns the IPTC data for a JPEG or TIFF file, which the
// encoder adds itself; empty when there is none or the source cannot be read.
std::vector<std::uint8_t> copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath);

}  // namespace Zal::io::detail
