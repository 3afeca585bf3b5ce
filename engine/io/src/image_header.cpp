#include "image_header.h"

#include "compression_reach.h"
#include "exr_reader.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "radiance_reader.h"
#include "tiff_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint64_t kMinimumPixelLimit = 250'000'000;
// Decoding takes about this many bytes per pixel at most (the decoder's bitmap, the float image
// and a working copy).
constexpr std::uint64_t kDecodeBytesPerPixel = 32;
// No supported compression packs more pixels into one byte of file (deflate on one-bit pixels
// stays near 8,300); a header declaring more is not describing the data that follows it. Formats
// whose compression and stored bits per pixel are known are held to what those can reach.
constexpr std::uint64_t kMaxPixelsPerFileByte = 10'000;
// The most of a file read to find the size in a header of our own parsing.
constexpr std::size_t kHeaderBytes = 1 << 20;

struct Declared {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool truncated = false;
  std::uint64_t pixelsPerByte = kMaxPixelsPerFileByte;  // the most one byte of this file can hold
};

std::vector<unsigned char> readHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(kHeaderBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

// Little-endian reads that report running off the end.
class Reader {
 public:
  explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
  bool has(std::size_t count) const { return position_ + count <= bytes_.size(); }
  std::uint64_t number(std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t(bytes_[position_ + i]) << (8 * i);
    position_ += size;
    return value;
  }
  void skip(std::size_t count) { position_ += count; }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t position_ = 0;
};

// The logical screen and the first frame; the decoder allocates by either. Each pixel is a byte of
// LZW's output.
Declared gifSize(const std::vector<unsigned char>& bytes) {
  Reader in(bytes);
  if (!in.has(13)) return {0, 0, true};
  in.skip(6);
  Declared size{in.number(2), in.number(2), false, pixelsPerByte(kLzwReach, 8)};
  const unsigned flags = unsigned(in.number(1));
  in.skip(2);
  if (flags & 0x80) in.skip(3u << ((flags & 7) + 1));
  while (in.has(1)) {
    const unsigned block = unsigned(in.number(1));
    if (block == 0x2C) {
      if (!in.has(8)) return {size.width, size.height, true, size.pixelsPerByte};
      in.skip(4);
      size.width = std::max(size.width, in.number(2));
      size.height = std::max(size.height, in.number(2));
      return size;
    }
    if (block != 0x21 || !in.has(1)) break;
    in.skip(1);
    for (std::size_t length = 1; length != 0 && in.has(1);) {
      length = std::size_t(in.number(1));
      in.skip(length);
    }
  }
  return {size.width, size.height, true, size.pixelsPerByte};
}

// Uncompressed rows must all be in the file; the decoder leaves missing ones black.
Declared bmpSize(const std::vector<unsigned char>& bytes, std::uint64_t fileSize) {
  Reader in(bytes);
  if (!in.has(30)) return {0, 0, true};
  in.skip(10);
  const std::uint64_t offset = in.number(4);
  const std::uint64_t headerSize = in.number(4);
  if (headerSize == 12) {  // the oldest header: 16-bit sides, never compressed
    const std::uint64_t width = in.number(2), height = in.number(2);
    in.skip(2);
    const std::uint64_t bits = in.number(2);
    return {width, height, offset + (width * bits + 31) / 32 * 4 * height > fileSize};
  }
  if (!in.has(20)) return {0, 0, true};
  const auto width = std::int32_t(in.number(4));
  const auto height = std::int32_t(in.number(4));
  in.skip(2);
  const std::uint64_t bits = in.number(2);
  const std::uint64_t compression = in.number(4);
  const std::uint64_t w = std::uint64_t(std::abs(std::int64_t(width)));
  const std::uint64_t h = std::uint64_t(std::abs(std::int64_t(height)));
  const bool uncompressed = compression == 0 || compression == 3;
  return {w, h, uncompressed && offset + (w * bits + 31) / 32 * 4 * h > fileSize};
}

// The header and every chunk, checked by the reader that opens the file for OpenEXR.
Declared exrSize(const std::string& path) {
  const ExrCheck check = checkExrFile(path);
  if (check.result == ExrCheck::kUnsupported) return {};  // the decode says why
  return {check.width, check.height, check.result == ExrCheck::kDamaged};
}

// Samples a pixel of each PNG colour type: grey, -, RGB, palette index, grey and alpha, -, RGBA.
constexpr std::uint64_t kPngSamples[] = {1, 0, 3, 1, 2, 0, 4};

// The signature and the first chunk, which must be the picture's header. The rows are deflated.
Declared pngSize(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 26) return {0, 0, true};
  const auto big = [&](std::size_t at) {
    return std::uint64_t(bytes[at]) << 24 | std::uint64_t(bytes[at + 1]) << 16 | std::uint64_t(bytes[at + 2]) << 8 |
           std::uint64_t(bytes[at + 3]);
  };
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return {};  // libpng says what is wrong
  const std::uint64_t samples = bytes[25] < std::size(kPngSamples) ? kPngSamples[bytes[25]] : 0;
  if (samples == 0) return {};  // libpng says what is wrong
  return {big(16), big(20), false, pixelsPerByte(kDeflateReach, bytes[24] * samples)};
}

Declared radianceSize(const std::vector<unsigned char>& bytes) {
  const std::optional<cv::Size> size = radianceDeclaredSize(bytes);
  if (!size) return {};  // the decode says what is wrong
  return {std::uint64_t(size->width), std::uint64_t(size->height), false};
}

Declared sizeOf(const std::optional<cv::Size>& size) {
  if (!size) return {};  // the decode says what is wrong
  return {std::uint64_t(size->width), std::uint64_t(size->height), false};
}

Declared tiffSize(const std::optional<TiffDeclared>& declared) {
  if (!declared) return {};  // the decode says what is wrong
  Declared size = sizeOf(declared->size);
  size.truncated = declared->truncated;
  if (declared->pixelsPerByte) size.pixelsPerByte = std::min(size.pixelsPerByte, declared->pixelsPerByte);
  return size;
}

Declared declaredSize(const std::string& path, FREE_IMAGE_FORMAT format, std::uint64_t fileSize) {
  switch (format) {
    case FIF_JPEG: return sizeOf(jpegDeclaredSize(path));
    case FIF_TIFF: return tiffSize(tiffDeclaredPicture(path));
    case FIF_PNG: return pngSize(readHead(path));
    case FIF_GIF: return gifSize(readHead(path));
    case FIF_BMP: return bmpSize(readHead(path), fileSize);
    case FIF_HDR: return radianceSize(readHead(path));
    case FIF_EXR: return exrSize(path);
    default: return {};
  }
}

}  // namespace

std::uint64_t defaultPixelLimit() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  const std::uint64_t memory = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
  return std::max(kMinimumPixelLimit, memory / kDecodeBytesPerPixel);
}

IoStatus checkDeclaredPicture(const std::string& path, FREE_IMAGE_FORMAT format, std::uint64_t maxPixels) {
  std::error_code error;
  const std::uint64_t fileSize = std::filesystem::file_size(path, error);
  if (error) return {};
  const Declared size = declaredSize(path, format, fileSize);
  const std::uint64_t perByte = std::min(size.pixelsPerByte, kMaxPixelsPerFileByte);
  const std::uint64_t limit = std::min(maxPixels ? maxPixels : defaultPixelLimit(), fileSize * perByte);
  if (size.width > 0 && size.height > limit / size.width)
    return {kDecodeFailed, "Image file " + quoted(path) + " is too large (" + std::to_string(size.width) + " x " +
                               std::to_string(size.height) + ")."};
  if (size.truncated) return {kDecodeFailed, "Image file " + quoted(path) + " is truncated or damaged."};
  return {};
}

}  // namespace Zal::io::detail
