#pragma once
// TIFF pixels through libtiff, strip by strip (a large strip a band of rows at a time) or tile by
// tile straight into the image the engine keeps, checking the cancel between them.
#include "zal/io/exif_info.h"

#include <opencv2/core.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zal::io::detail {

// When strips are read whole and when by bands of rows. Rows are slower to read one by one than a
// small strip whole, but a band decodes in a few milliseconds: the time a cancel waits at most.
struct StripReading {
  std::size_t largeStripBytes = std::size_t(4) << 20;  // strips above this are read by rows
  std::size_t bandBytes = std::size_t(256) << 10;      // rows read between two cancel checks
};

// The first picture of the file, as stored (no orientation applied): a greyscale, RGB or RGBA
// picture with 8- or 16-bit integer or 32-bit float samples, interleaved or stored as one plane per
// sample, as 8UC3, 16UC3 or 32FC3 BGR (alpha dropped); any other layout libtiff can turn into RGB
// (palette, bilevel, CMYK, YCbCr, ...) as 8UC3.
// Empty when libtiff fails on the file or when `cancel` (may be null) turns true. libtiff's
// errors, and a note when a strip or tile cannot be read, go to the current MessageCapture.
cv::Mat decodeTiffPixels(const std::string& path, const std::atomic<bool>* cancel,
                         const StripReading& reading = {});

// The size of the first picture, and the most of its pixels one byte of the file can hold by its
// compression and stored bits per pixel (0: the compression's reach is not known); uncompressed,
// whether the file is too short to hold them.
struct TiffDeclared {
  cv::Size size;
  std::uint64_t pixelsPerByte = 0;
  bool truncated = false;
};
// Absent when libtiff cannot read the file's directory.
std::optional<TiffDeclared> tiffDeclaredPicture(const std::string& path);

// What the program takes of a TIFF file's metadata: the shooting data of its EXIF directory, its
// XMP packet and its IPTC data (when it is whole datasets).
struct TiffMetadata {
  ExifInfo exif;
  std::string xmp;
  std::vector<std::uint8_t> iptc;
};
TiffMetadata readTiffMetadata(const std::string& path);

}  // namespace Zal::io::detail
