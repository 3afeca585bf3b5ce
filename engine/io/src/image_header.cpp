#include "image_header.h"

#include "freeimage_support.h"
#include "input_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint64_t kMinimumPixelLimit = 250'000'000;
// Decoding takes about this many bytes per pixel at most (the decoder's bitmap, the float image
// and a working copy).
constexpr std::uint64_t kDecodeBytesPerPixel = 32;
// No supported compression packs more pixels into one byte of file (deflate on one-bit pixels
// stays near 8,300); a header declaring more is not describing the data that follows it.
constexpr std::uint64_t kMaxPixelsPerFileByte = 10'000;
// The most of a file read to find the size in a header of our own parsing.
constexpr std::size_t kHeaderBytes = 1 << 20;

struct Declared {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool truncated = false;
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
  std::size_t position() const { return position_; }
  std::string text() {
    std::string value;
    while (position_ < bytes_.size() && bytes_[position_] != 0) value.push_back(char(bytes_[position_++]));
    if (position_ < bytes_.size()) ++position_;
    return value;
  }
  bool atEnd() const { return position_ >= bytes_.size(); }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t position_ = 0;
};

// The logical screen and the first frame; the decoder allocates by either.
Declared gifSize(const std::vector<unsigned char>& bytes) {
  Reader in(bytes);
  if (!in.has(13)) return {0, 0, true};
  in.skip(6);
  Declared size{in.number(2), in.number(2), false};
  const unsigned flags = unsigned(in.number(1));
  in.skip(2);
  if (flags & 0x80) in.skip(3u << ((flags & 7) + 1));
  while (in.has(1)) {
    const unsigned block = unsigned(in.number(1));
    if (block == 0x2C) {
      if (!in.has(8)) return {size.width, size.height, true};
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
  return {size.width, size.height, true};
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

// The header's attributes, then one offset per chunk of lines: all must be in the file, or the
// decoder runs at its end without stopping.
Declared exrSize(const std::vector<unsigned char>& bytes, std::uint64_t fileSize) {
  Reader in(bytes);
  if (!in.has(8)) return {0, 0, true};
  in.skip(4);
  const std::uint64_t version = in.number(4);
  if (version & 0x1A00) return {0, 0, false};  // tiled, deep or multi-part: not checked further
  std::optional<Declared> window;
  std::uint64_t linesPerChunk = 1;
  for (;;) {
    if (in.atEnd()) return {0, 0, true};
    const std::string name = in.text();
    if (name.empty()) break;
    const std::string type = in.text();
    if (!in.has(4)) return {0, 0, true};
    const std::uint64_t size = in.number(4);
    if (!in.has(size)) return {0, 0, true};
    if (name == "dataWindow" && type == "box2i" && size == 16) {
      const auto xMin = std::int64_t(std::int32_t(in.number(4))), yMin = std::int64_t(std::int32_t(in.number(4)));
      const auto xMax = std::int64_t(std::int32_t(in.number(4))), yMax = std::int64_t(std::int32_t(in.number(4)));
      if (xMax < xMin || yMax < yMin) return {0, 0, true};
      window = Declared{std::uint64_t(xMax - xMin + 1), std::uint64_t(yMax - yMin + 1), false};
    } else if (name == "compression" && size == 1) {
      static constexpr std::uint64_t kLines[] = {1, 1, 1, 16, 32, 16, 32, 1, 16, 32};
      const std::uint64_t method = in.number(1);
      linesPerChunk = method < std::size(kLines) ? kLines[method] : 32;
    } else {
      in.skip(size);
    }
  }
  if (!window) return {0, 0, true};
  const std::uint64_t chunks = (window->height + linesPerChunk - 1) / linesPerChunk;
  window->truncated = in.position() + chunks * 8 > fileSize;
  return *window;
}

Declared freeImageSize(const std::string& path, FREE_IMAGE_FORMAT format) {
  MessageCapture ignored;  // the full decode reports what is wrong
  const BitmapPtr header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header) return {};
  return {FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), false};
}

Declared declaredSize(const std::string& path, FREE_IMAGE_FORMAT format, std::uint64_t fileSize) {
  switch (format) {
    case FIF_GIF: return gifSize(readHead(path));
    case FIF_BMP: return bmpSize(readHead(path), fileSize);
    case FIF_EXR: return exrSize(readHead(path), fileSize);
    default: return freeImageSize(path, format);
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
  if (size.truncated) return {kDecodeFailed, "Image file " + quoted(path) + " is truncated or damaged."};
  const std::uint64_t pixels = size.width * size.height;
  const std::uint64_t limit = std::min(maxPixels ? maxPixels : defaultPixelLimit(), fileSize * kMaxPixelsPerFileByte);
  if (pixels > limit)
    return {kDecodeFailed, "Image file " + quoted(path) + " is too large (" + std::to_string(size.width) + " x " +
                               std::to_string(size.height) + ")."};
  return {};
}

}  // namespace Zal::io::detail
