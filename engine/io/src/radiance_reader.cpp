/*
 * Decodes run-length encoded or flat RGBE pixels into float BGR, and can also take just the size
 * from a file's first bytes. Both entry points run the same header parser, which pulls bytes
 * through a callable, from memory or from the buffered file. The decoder then goes on from the
 * same buffered position, so the header has to be consumed exactly up to the end of its size line
 * before any row is read. Cancelling gives an empty image without a message, while damage reports
 * one.
 */
#include "radiance_reader.h"

#include "freeimage_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr std::size_t kMaxHeaderLine = 256;
constexpr std::size_t kMaxHeaderLines = 1024;
constexpr int kRowsBetweenCancelChecks = 16;
constexpr char kFormat[] = "FORMAT=32-bit_rle_rgbe";

// Bytes of a file through a buffer of our own.
class Input {
 public:
  explicit Input(std::FILE* file) : file_(file) {}
  bool byte(std::uint8_t& value) { return read(&value, 1); }
  bool read(std::uint8_t* to, std::size_t count) {
    // A request may span several refills; when the data ends midway, the bytes already copied stay
    // in `to`.
    while (count > 0) {
      if (position_ == held_ && !refill()) return false;
      const std::size_t taken = std::min(count, held_ - position_);
      std::memcpy(to, buffer_.get() + position_, taken);
      position_ += taken, to += taken, count -= taken;
    }
    return true;
  }

 private:
  static constexpr std::size_t kBuffer = 1 << 16;
  // Overwrites the whole buffer, so it may run only once every held byte is taken. A read error
  // looks the same as the end of the file.
  bool refill() {
    held_ = std::fread(buffer_.get(), 1, kBuffer, file_);
    position_ = 0;
    return held_ > 0;
  }

  std::FILE* file_;
  std::unique_ptr<std::uint8_t[]> buffer_ = std::make_unique<std::uint8_t[]>(kBuffer);
  std::size_t position_ = 0, held_ = 0;
};

// Reads a line up to its newline (dropped); false when the data ends first or the line is too long.
template <class NextByte>
bool line(NextByte&& next, std::string& text) {
  text.clear();
  for (std::uint8_t c = 0; next(c);) {
    if (c == '\n') return true;
    // Tested before the append, so a line of exactly 256 characters still passes if its newline
    // comes next.
    if (text.size() == kMaxHeaderLine) return false;
    text.push_back(char(c));
  }
  return false;
}

// The header lines up to the size line: the magic, the format, an empty line, then the size.
template <class NextByte>
std::optional<cv::Size> header(NextByte&& next) {
  std::string text;
  if (!line(next, text) || text.compare(0, 2, "#?") != 0) return std::nullopt;
  bool format = false;
  for (std::size_t count = 0;; ++count) {
    if (count == kMaxHeaderLines || !line(next, text)) return std::nullopt;
    if (text.empty()) break;
    if (text == kFormat) format = true;
  }
  if (!format || !line(next, text)) return std::nullopt;
  int height = 0, width = 0, used = 0;
  // %n stores the characters consumed without adding to the result of 2, so text after the width
  // is refused: "-Y 600 +X 800" must be exactly 13 long.
  if (std::sscanf(text.c_str(), "-Y %d +X %d%n", &height, &width, &used) != 2 || used != int(text.size()) ||
      width <= 0 || height <= 0)
    return std::nullopt;
  return cv::Size(width, height);
}

void toFloat(const std::uint8_t rgbe[4], cv::Vec3f& bgr) {
  if (rgbe[3] == 0) {
    bgr = {0, 0, 0};
    return;
  }
  // For example, mantissa 128 with exponent 129 gives 128 * 2^-7 = 1.0.
  const auto scale = float(std::ldexp(1.0, int(rgbe[3]) - 136));
  bgr = {rgbe[2] * scale, rgbe[1] * scale, rgbe[0] * scale};
}

// One row of run-length encoded channels after its 4-byte mark; false on damage or early end.
bool encodedRow(Input& in, std::vector<std::uint8_t>& channels, int width) {
  // The four channels lie one after another in `channels`, each `width` bytes long.
  for (int c = 0; c < 4; ++c) {
    std::uint8_t* out = channels.data() + std::size_t(c) * std::size_t(width);
    for (int x = 0; x < width;) {
      std::uint8_t pair[2];
      if (!in.read(pair, 2)) return false;
      // The second byte is already a sample in both cases: 131, 7 writes three sevens, while 3, 7
      // writes one seven and reads two more bytes.
      const bool run = pair[0] > 128;
      const int count = run ? pair[0] - 128 : pair[0];
      // A zero count would never advance `x`, and one beyond the row's rest would write past this
      // channel's part.
      if (count == 0 || count > width - x) return false;
      out[x] = pair[1];
      if (run) std::memset(out + x + 1, pair[1], std::size_t(count - 1));
      else if (!in.read(out + x + 1, std::size_t(count - 1))) return false;
      x += count;
    }
  }
  return true;
}

cv::Mat damaged() {
  MessageCapture::report("Radiance HDR pixel data is truncated or corrupt");
  return {};
}

}  // namespace

std::optional<cv::Size> radianceDeclaredSize(const std::vector<unsigned char>& head) {
  std::size_t at = 0;
  return header([&](std::uint8_t& c) {
    if (at == head.size()) return false;
    c = head[at++];
    return true;
  });
}

cv::Mat decodeRadiance(const std::string& path, const std::atomic<bool>* cancel) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {};
  Input in(file.get());
  const std::optional<cv::Size> size = header([&](std::uint8_t& c) { return in.byte(c); });
  if (!size) {
    MessageCapture::report("Radiance HDR header is not one of 32-bit RGBE pixels, or is truncated");
    return {};
  }
  const int width = size->width, height = size->height;
  cv::Mat image(height, width, CV_32FC3);
  std::vector<std::uint8_t> channels(std::size_t(width) * 4);
  // Rows of 8 to 32767 pixels may be run-length encoded, each announced by a mark; a row without
  // its mark starts flat pixels to the end of the picture.
  const bool encodable = width >= 8 && width <= 0x7FFF;
  bool flat = !encodable;
  for (int y = 0; y < height; ++y) {
    if (y % kRowsBetweenCancelChecks == 0 && cancel && cancel->load(std::memory_order_relaxed)) return {};
    auto* row = image.ptr<cv::Vec3f>(y);
    int x = 0;
    if (!flat) {
      std::uint8_t mark[4];
      if (!in.read(mark, 4)) return damaged();
      if (mark[0] == 2 && mark[1] == 2 && !(mark[2] & 0x80)) {
        // The mark's last two bytes repeat the width, high byte first: 800 is 3, 32.
        if ((mark[2] << 8 | mark[3]) != width || !encodedRow(in, channels, width)) return damaged();
        for (int i = 0; i < width; ++i) {
          const std::uint8_t rgbe[4] = {channels[std::size_t(i)], channels[std::size_t(i + width)],
                                        channels[std::size_t(i + 2 * width)], channels[std::size_t(i + 3 * width)]};
          toFloat(rgbe, row[i]);
        }
        continue;
      }
      // The four bytes were no mark but the row's first pixel, so the loop below starts at the
      // second.
      toFloat(mark, row[x++]);
      flat = true;
    }
    for (std::uint8_t rgbe[4]; x < width; ++x) {
      if (!in.read(rgbe, 4)) return damaged();
      toFloat(rgbe, row[x]);
    }
  }
  return image;
}

}  // namespace Zal::io::detail
