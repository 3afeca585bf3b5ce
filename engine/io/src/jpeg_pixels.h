#pragma once
// JPEG files read with libjpeg alone: the size, the EXIF, XMP and IPTC blocks and the pixels, decoded
// straight into the image the engine keeps (written once, row by row, with no bitmap in between).
#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zal::io::detail {

struct JpegRequest {
  const std::atomic<bool>* cancel = nullptr;  // may be null
  // Positive: the picture is decoded at a half, a quarter or an eighth as long as its longer side
  // stays at least this long, with the fast transform; 0: full size with the exact one.
  int iconSide = 0;
  bool pixels = true;  // false: only the size and the metadata
  bool profile = false;  // the colour profile too
  bool iptc = false;     // the IPTC data too
  bool comment = false;  // the comment too
  // Where the JPEG lies in the file (a camera raw file's preview): `length` bytes from `offset`,
  // after which the data ends; by default the whole file.
  std::uint64_t offset = 0;
  std::uint64_t length = UINT64_MAX;
};

struct JpegContents {
  cv::Mat image;                    // 8UC3 BGR as stored (no orientation applied)
  cv::Size storedSize;              // the picture's size before any reduction
  std::vector<std::uint8_t> exif;   // the first EXIF block: "Exif", two zero bytes, a TIFF structure
  std::string xmp;                  // the XMP packet
  std::vector<std::uint8_t> iptc;   // the IPTC data of the Photoshop segments (iptc_block.h)
  std::string comment;              // the COM segments' text, joined in the order of the file
  std::vector<char> iccProfile;     // the colour profile, its pieces joined
  bool grey = false;                // stored as one channel of grey levels
};

// Reads the file as asked. False when libjpeg gives up on it (its message goes to the current
// MessageCapture), when its colours are not grey, YCbCr, RGB, CMYK or YCCK, or when `cancel`
// turns true. libjpeg's first warning about the data goes to the capture as well.
bool readJpeg(const std::string& path, const JpegRequest& request, JpegContents& contents);

// The full-size pixels alone; empty when readJpeg fails.
cv::Mat decodeJpegPixels(const std::string& path, const std::atomic<bool>* cancel);

// The size the frame header declares; absent when libjpeg cannot read the header.
std::optional<cv::Size> jpegDeclaredSize(const std::string& path);

}  // namespace Zal::io::detail
