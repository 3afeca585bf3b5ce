/*
 * Decodes the first picture of a GIF from a copy of the whole file in memory. decodeGif walks the
 * blocks in file order, passes over extensions, joins the picture's data sub-blocks, has them
 * decompressed into palette indices and maps these to colours. The single reads of Bytes check no
 * bounds, so has() must vouch for the bytes before them; subBlocks() does its own checks. Damage
 * is reported to the current MessageCapture, while a cancel gives an empty picture without a
 * message.
 */
#include "gif_reader.h"

#include "freeimage_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;
constexpr std::size_t kCodesBetweenCancelChecks = 1 << 16;

using Palette = std::vector<cv::Vec3b>;  // BGR

// Bytes of the file, read with bounds.
class Bytes {
 public:
  explicit Bytes(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
  // Compares with the bytes left instead of adding to the position, so a large count cannot
  // overflow. The subtraction relies on the position never passing the end, which holds while
  // callers ask here first.
  bool has(std::size_t count) const { return count <= data_.size() - position_; }
  std::uint8_t byte() { return data_[position_++]; }
  unsigned word() {
    const unsigned low = byte();
    return low | unsigned(byte()) << 8;
  }
  void skip(std::size_t count) { position_ += count; }

  Palette palette(unsigned flags) {
    // The low three bits n stand for 2^(n+1) colours: n = 7 gives 2 << 7 = 256 entries, and n = 0
    // gives 2.
    Palette colours(std::size_t(2) << (flags & 7));
    for (cv::Vec3b& colour : colours) {
      // The file stores red, green, blue, so the channels are filled from the last to the first.
      colour[2] = byte();
      colour[1] = byte();
      colour[0] = byte();
    }
    return colours;
  }
  // Three bytes for each entry that palette() will read: n = 7 gives 3 << 8 = 768. The two
  // formulas must stay in step.
  static std::size_t paletteBytes(unsigned flags) { return std::size_t(3) << ((flags & 7) + 1); }

  // The data sub-blocks that follow, joined; absent when the file ends inside them.
  std::optional<std::vector<std::uint8_t>> subBlocks() {
    std::vector<std::uint8_t> joined;
    for (;;) {
      if (!has(1)) return std::nullopt;
      const std::size_t length = byte();
      // A length byte of zero closes the chain, so an empty chain gives an empty vector, which is
      // not the same as an absent one.
      if (length == 0) return joined;
      if (!has(length)) return std::nullopt;
      joined.insert(joined.end(), data_.begin() + std::ptrdiff_t(position_), data_.begin() + std::ptrdiff_t(position_ + length));
      position_ += length;
    }
  }

 private:
  std::vector<std::uint8_t> data_;
  std::size_t position_ = 0;
};

// Codes of a variable number of bits, least significant first.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& data) : data_(data) {}
  std::optional<int> next(int bits) {
    while (held_ < bits) {
      if (position_ >= data_.size()) return std::nullopt;
      // New bytes go above the bits still held. At most 11 bits are held when a 12-bit code asks
      // for more, so the buffer never needs more than 19 of its 32 bits.
      buffer_ |= std::uint32_t(data_[position_++]) << held_;
      held_ += 8;
    }
    const int code = int(buffer_ & ((1u << bits) - 1));
    buffer_ >>= bits;
    held_ -= bits;
    return code;
  }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t position_ = 0;
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

// Decompresses `data` into `indices` (one palette index a pixel, in stored order), which grows as
// the pixels come, up to `pixels`: data that ends early never costs the whole picture. False when
// the data is damaged, ends before every pixel is there, or the cancel came.
bool decompress(const std::vector<std::uint8_t>& data, int minimumBits, std::size_t pixels,
                std::vector<std::uint8_t>& indices, const std::atomic<bool>* cancel) {
  // With minimumBits = 2 the colours are codes 0 to 3, clear is 4, end is 5, the first new entry
  // is 6 and codes start 3 bits wide.
  const int clear = 1 << minimumBits, end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  for (int code = 0; code < clear; ++code) suffix[std::size_t(code)] = std::uint8_t(code);
  // Strings come out last byte first and are turned round here. A chain visits each code at most
  // once, and the extra place is for the byte added when the code is still being defined.
  std::array<std::uint8_t, kMaxCodes + 1> stack{};
  CodeReader codes(data);
  int bits = minimumBits + 1, next = end + 1, previous = -1;
  std::uint8_t first = 0;
  std::size_t steps = 0;
  while (indices.size() < pixels) {
    if (cancel && ++steps % kCodesBetweenCancelChecks == 0 && cancel->load(std::memory_order_relaxed)) return false;
    const std::optional<int> read = codes.next(bits);
    if (!read || *read == end) return false;
    int code = *read;
    if (code == clear) {
      bits = minimumBits + 1, next = end + 1, previous = -1;
      continue;
    }
    // Right after a clear, or at the start, there is no previous string to extend, so the code
    // must be a plain colour and defines no entry.
    if (previous < 0) {
      if (code > clear) return false;
      first = suffix[std::size_t(code)];
      indices.push_back(first);
      previous = code;
      continue;
    }
    // Codes up to next are known or about to be defined; a higher one would read an entry never
    // written since the last clear.
    if (code > next) return false;
    const int incoming = code;
    std::size_t depth = 0;
    if (code == next) {  // the code being defined: the previous string and its own first byte
      stack[depth++] = first;
      code = previous;
    }
    while (code > end) {  // entries only ever point to lower ones, so this ends
      stack[depth++] = suffix[std::size_t(code)];
      code = prefix[std::size_t(code)];
    }
    first = suffix[std::size_t(code)];
    stack[depth++] = first;
    // A full table takes no more entries, and codes stay 12 bits wide until a clear code comes.
    if (next < kMaxCodes) {
      prefix[std::size_t(next)] = std::uint16_t(previous);
      suffix[std::size_t(next)] = first;
      ++next;
      // The width grows as soon as the next entry would not fit: when next reaches 8 at 3 bits,
      // the following code is read with 4.
      if (next == 1 << bits && bits < kMaxCodeBits) ++bits;
    }
    // The code as it was read, since `code` has by now been walked down to the first byte of its
    // string.
    previous = incoming;
    while (depth > 0 && indices.size() < pixels) indices.push_back(stack[--depth]);
  }
  return true;
}

// The stored row of each displayed row: interlaced pictures store every eighth row first, then the
// fourth, the second and the rest.
std::vector<int> storedRowOrder(int height, bool interlaced) {
  // Element i is the displayed row that the i-th stored row belongs to. An interlaced height of 10
  // gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  std::vector<int> rows;
  rows.reserve(std::size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  return rows;
}

// A palette for pictures without one: grey levels.
Palette greyPalette() {
  Palette colours(256);
  for (int i = 0; i < 256; ++i) colours[std::size_t(i)] = cv::Vec3b(std::uint8_t(i), std::uint8_t(i), std::uint8_t(i));
  return colours;
}

cv::Mat damaged(const char* what) {
  MessageCapture::report(what);
  return {};
}

}  // namespace

cv::Mat decodeGif(const std::string& path, const std::atomic<bool>* cancel) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  Bytes in(std::vector<std::uint8_t>{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
  if (!in.has(13)) return damaged("GIF header is truncated");
  in.skip(10);
  const unsigned screenFlags = in.byte();
  in.skip(2);
  Palette global;
  if (screenFlags & 0x80) {
    if (!in.has(Bytes::paletteBytes(screenFlags))) return damaged("GIF palette is truncated");
    global = in.palette(screenFlags);
  }
  for (;;) {
    if (!in.has(1)) return damaged("GIF data is truncated before the first picture");
    const unsigned block = in.byte();
    if (block == 0x21) {  // an extension: its label, then sub-blocks
      if (!in.has(1)) return damaged("GIF extension is truncated");
      in.skip(1);
      if (!in.subBlocks()) return damaged("GIF extension is truncated");
      continue;
    }
    if (block != 0x2C) return damaged("GIF data is corrupt: no picture in the file");
    if (!in.has(9)) return damaged("GIF picture header is truncated");
    // The picture's offset on the screen is passed over, because the picture is returned alone at
    // its own size.
    in.skip(4);
    const int width = int(in.word()), height = int(in.word());
    const unsigned flags = in.byte();
    if (width == 0 || height == 0) return damaged("GIF picture is corrupt: it has no pixels");
    Palette palette = global;
    if (flags & 0x80) {
      if (!in.has(Bytes::paletteBytes(flags))) return damaged("GIF palette is truncated");
      palette = in.palette(flags);
    }
    if (palette.empty()) palette = greyPalette();
    if (!in.has(1)) return damaged("GIF picture data is truncated");
    const int minimumBits = in.byte();
    // This range keeps the clear code at 256 or below, so each colour index fits a byte of the
    // suffix table.
    if (minimumBits < 2 || minimumBits > 8) return damaged("GIF picture data is corrupt");
    const std::optional<std::vector<std::uint8_t>> data = in.subBlocks();
    if (!data) return damaged("GIF picture data is truncated");
    std::vector<std::uint8_t> indices;
    if (!decompress(*data, minimumBits, std::size_t(width) * std::size_t(height), indices, cancel)) {
      // decompress() returns false for a cancel as well as for damage; the flag tells them apart,
      // so that a cancel is not reported as a corrupt file.
      if (cancel && cancel->load()) return {};
      return damaged("GIF picture data is corrupt or incomplete");
    }
    // Allocated only now that every index is there, so data that ends early never costs the full
    // picture.
    cv::Mat image(height, width, CV_8UC3);
    const std::vector<int> rows = storedRowOrder(height, flags & 0x40);
    for (int stored = 0; stored < height; ++stored) {
      const std::uint8_t* index = indices.data() + std::size_t(stored) * std::size_t(width);
      auto* pixel = image.ptr<cv::Vec3b>(rows[std::size_t(stored)]);
      // An index beyond a short palette becomes black instead of reading past its end.
      for (int x = 0; x < width; ++x) pixel[x] = index[x] < palette.size() ? palette[index[x]] : cv::Vec3b();
    }
    return image;
  }
}

}  // namespace Zal::io::detail
