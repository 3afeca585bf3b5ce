#include "bmp_reader.h"

#include "freeimage_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace Zal::io::detail {

namespace {

// Any reason the file cannot be read; the caller says so once, whatever it was.
struct Unreadable {};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Sides beyond these are refused, as by the decoder the engine used before.
constexpr int kLongestSide = 1 << 20;
constexpr std::int64_t kMostPixels = std::int64_t(1) << 30;

// Little-endian reads from a C stream; running out of data is Unreadable.
class Input {
 public:
  explicit Input(std::FILE* file) : file_(file) {}

  void read(void* to, std::size_t count) {
    if (std::fread(to, 1, count, file_) != count) throw Unreadable{};
  }
  std::uint8_t byte() {
    const int c = std::getc(file_);
    if (c == EOF) throw Unreadable{};
    return std::uint8_t(c);
  }
  std::uint32_t word() { return byte() | std::uint32_t(byte()) << 8; }
  std::uint32_t dword() { return word() | word() << 16; }
  // Moving past the end is only noticed by the next read.
  void seek(long offset) {
    if (std::fseek(file_, offset, SEEK_SET) != 0) throw Unreadable{};
  }
  void skip(long count) {
    if (std::fseek(file_, count, SEEK_CUR) != 0) throw Unreadable{};
  }

 private:
  std::FILE* file_;
};

struct Layout {
  std::int64_t pixelsAt = 0;
  int width = 0;
  int height = 0;
  bool bottomUp = true;
  int bits = 0;  // 15 for 16-bit 5-5-5
  std::uint32_t compression = kRgb;
  std::array<cv::Vec3b, 256> palette{};  // BGR; entries the file leaves out are black
};

bool paletted(int bits) { return bits == 1 || bits == 4 || bits == 8; }

void readPalette(Input& in, Layout& layout, int entries, int entrySize) {
  std::vector<std::uint8_t> bytes(std::size_t(entries) * entrySize);
  in.read(bytes.data(), bytes.size());
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t* entry = bytes.data() + std::size_t(i) * entrySize;
    layout.palette[i] = {entry[0], entry[1], entry[2]};
  }
}

// Whether the bits and compression of an information header are read.
bool readable(int bits, std::uint32_t compression) {
  switch (compression) {
    case kRgb: return paletted(bits) || bits == 16 || bits == 24 || bits == 32;
    case kBitFields: return bits == 16 || bits == 32;
    case kRle4: return bits == 4;
    case kRle8: return bits == 8;
    default: return false;
  }
}

// The information header (the file header's signature was checked by the caller), then the palette
// or the 16-bit masks that follow it.
bool readLayout(Input& in, Layout& layout) {
  in.skip(10);
  const std::uint32_t offset = in.dword();
  const std::uint32_t headerSize = in.dword();
  if (offset > std::uint32_t(std::numeric_limits<std::int32_t>::max()) || headerSize == 0 ||
      headerSize > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
    return false;
  layout.pixelsAt = offset;
  std::int64_t height = 0;
  if (headerSize == 12) {  // the oldest header: 16-bit sides, three-byte palette entries
    layout.width = int(in.word());
    height = in.word();
    layout.bits = int(in.dword() >> 16);
    if (layout.width == 0 || height == 0 || !(paletted(layout.bits) || layout.bits == 24 || layout.bits == 32))
      return false;
    if (paletted(layout.bits)) readPalette(in, layout, 1 << layout.bits, 3);
  } else {
    if (headerSize < 36) return false;
    layout.width = std::int32_t(in.dword());
    height = std::int32_t(in.dword());
    layout.bits = int(in.dword() >> 16);
    layout.compression = in.dword();
    if (layout.compression > kBitFields) return false;
    in.skip(12);
    const auto coloursUsed = std::int32_t(in.dword());
    in.skip(long(headerSize) - 36);
    if (layout.width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        !readable(layout.bits, layout.compression))
      return false;
    if (paletted(layout.bits)) {
      if (coloursUsed < 0 || coloursUsed > 256) return false;
      readPalette(in, layout, coloursUsed == 0 ? 1 << layout.bits : coloursUsed, 4);
    } else if (layout.bits == 16 && layout.compression == kBitFields) {
      const std::uint32_t red = in.dword(), green = in.dword(), blue = in.dword();
      if (blue != 0x1f || !((green == 0x3e0 && red == 0x7c00) || (green == 0x7e0 && red == 0xf800))) return false;
      if (green == 0x3e0) layout.bits = 15;
    } else if (layout.bits == 16) {
      layout.bits = 15;
    }
  }
  layout.bottomUp = height > 0;
  layout.height = int(height < 0 ? -height : height);
  return layout.width <= kLongestSide && layout.height <= kLongestSide &&
         std::int64_t(layout.width) * layout.height <= kMostPixels;
}

// Where the decoded rows go: the file's first row is the bottom one unless the height was negative.
class Rows {
 public:
  Rows(cv::Mat& image, bool bottomUp) : image_(image), bottomUp_(bottomUp) {}
  cv::Vec3b* row(int stored) { return image_.ptr<cv::Vec3b>(bottomUp_ ? image_.rows - 1 - stored : stored); }

 private:
  cv::Mat& image_;
  bool bottomUp_;
};

int paletteIndex(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default: return row[x];
  }
}

void convertRow(const Layout& layout, const std::uint8_t* from, cv::Vec3b* to) {
  const int width = layout.width;
  const auto little16 = [&](int x) { return std::uint32_t(from[2 * x] | from[2 * x + 1] << 8); };
  switch (layout.bits) {
    case 15:
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = little16(x);
        to[x] = {std::uint8_t((p << 3) & 0xf8), std::uint8_t((p >> 2) & 0xf8), std::uint8_t((p >> 7) & 0xf8)};
      }
      break;
    case 16:
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = little16(x);
        to[x] = {std::uint8_t((p << 3) & 0xf8), std::uint8_t((p >> 3) & 0xfc), std::uint8_t((p >> 8) & 0xf8)};
      }
      break;
    case 24: std::copy_n(from, std::size_t(width) * 3, to->val); break;
    case 32:  // the first three bytes, whatever masks the header gives
      for (int x = 0; x < width; ++x) to[x] = {from[4 * x], from[4 * x + 1], from[4 * x + 2]};
      break;
    default:
      for (int x = 0; x < width; ++x) to[x] = layout.palette[paletteIndex(from, x, layout.bits)];
  }
}

void readUncompressed(Input& in, const Layout& layout, Rows& rows) {
  const std::size_t rowBytes = ((std::size_t(layout.width) * (layout.bits == 15 ? 16 : layout.bits) + 7) / 8 + 3) & ~std::size_t(3);
  std::vector<std::uint8_t> row(rowBytes);
  for (int y = 0; y < layout.height; ++y) {
    in.read(row.data(), rowBytes);
    convertRow(layout, row.data(), rows.row(y));
  }
}

// The place run-length data writes to next, in stored rows.
class RunCursor {
 public:
  RunCursor(const Layout& layout, Rows& rows) : width_(layout.width), height_(layout.height), rows_(rows) {}

  int x() const { return x_; }
  int y() const { return y_; }
  bool finished() const { return y_ >= height_; }
  int left() const { return width_ - x_; }
  int width() const { return width_; }

  // Pixels within the current row (the caller checked that they fit); the cursor stays at the row's
  // end when they fill it.
  void put(cv::Vec3b colour) { rows_.row(y_)[x_++] = colour; }

  // `count` pixels of one colour from the cursor on, going on with the next row where one ends
  // (a row already full moves the cursor to the next even when `count` is 0); ends after the last row.
  void fill(std::int64_t count, cv::Vec3b colour) {
    do {
      const int n = int(std::min<std::int64_t>(count, left()));
      std::fill_n(rows_.row(y_) + x_, n, colour);
      x_ += n;
      count -= n;
      if (x_ >= width_) {
        x_ = 0;
        if (++y_ >= height_) break;
      }
    } while (count > 0);
  }

 private:
  int x_ = 0, y_ = 0;
  const int width_, height_;
  Rows& rows_;
};

// Bytes of an absolute run of `pixels` pixels, padded to a whole number of 16-bit words.
std::size_t absoluteBytes(int pixels, int bits) {
  const int bytes = bits == 8 ? pixels : (pixels + 1) / 2;
  return std::size_t(bytes + 1) & ~std::size_t(1);
}

// Run-length data. A row an 8-bit run fills is left at once, so the end-of-row mark after it is
// ignored; a 4-bit run stays at the row's end for that mark. Skipped pixels take the palette's
// first colour. A 4-bit delta moves along the row only and a 4-bit end of the picture ends the row.
void readRunLengths(Input& in, const Layout& layout, Rows& rows) {
  const bool eightBit = layout.bits == 8;
  const auto& palette = layout.palette;
  RunCursor at(layout, rows);
  std::vector<std::uint8_t> literal;
  bool rowLeftByRun = false;
  while (!at.finished()) {
    const int count = in.byte();
    const int code = in.byte();
    if (count != 0) {  // a run of one index (8-bit) or of two alternating ones (4-bit)
      if (count > at.left()) throw Unreadable{};
      if (eightBit) {
        const int row = at.y();
        at.fill(count, palette[code]);
        rowLeftByRun = at.y() != row;
      } else {
        for (int i = 0; i < count; ++i) at.put(palette[(i & 1) ? code & 15 : code >> 4]);
      }
    } else if (code > 2) {  // `code` indices as they are
      if (code > at.left()) throw Unreadable{};
      literal.resize(absoluteBytes(code, layout.bits));
      in.read(literal.data(), literal.size());
      for (int i = 0; i < code; ++i) at.put(palette[paletteIndex(literal.data(), i, layout.bits)]);
      rowLeftByRun = false;
    } else if (!eightBit) {  // 0 end of row, 1 end of picture, 2 delta
      std::int64_t skip = at.left();
      if (code == 2) {
        skip = in.byte();
        in.byte();
      }
      at.fill(skip, palette[0]);
    } else {
      if (code != 0 || !rowLeftByRun || at.x() > 0) {
        std::int64_t skip = at.left(), rowsDown = layout.height - at.y();
        if (code == 2) {
          skip = in.byte();
          rowsDown = in.byte();
        }
        if (code != 0) skip += rowsDown * at.width();
        at.fill(skip, palette[0]);
      }
      rowLeftByRun = false;
    }
  }
}

cv::Mat decode(std::FILE* file) {
  Input in(file);
  Layout layout;
  if (!readLayout(in, layout)) return {};
  cv::Mat image(layout.height, layout.width, CV_8UC3);
  Rows rows(image, layout.bottomUp);
  in.seek(long(layout.pixelsAt));
  if (layout.compression == kRle4 || layout.compression == kRle8)
    readRunLengths(in, layout, rows);
  else
    readUncompressed(in, layout, rows);
  return image;
}

}  // namespace

cv::Mat decodeBmp(const std::string& path) {
  cv::Mat image;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  char signature[2] = {};
  if (file && std::fread(signature, 1, 2, file.get()) == 2 && signature[0] == 'B' && signature[1] == 'M') {
    try {
      std::rewind(file.get());
      image = decode(file.get());
    } catch (const Unreadable&) {
      image.release();
    }
  }
  if (image.empty()) MessageCapture::report("the BMP file's pixels cannot be read");
  return image;
}

}  // namespace Zal::io::detail
