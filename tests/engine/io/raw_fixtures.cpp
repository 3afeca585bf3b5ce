/*
 * Builds small raw files for the tests: a DNG with linear RGB pixels and metadata, and a RAF
 * header followed by a preview. A DNG is laid out as a TIFF, so writeDng lists its tags as fields,
 * ifd turns each list into bytes, and the blocks are written one after another. Offsets count from
 * the start of the file, so block sizes must be known before the final tables are made.
 */
#include "raw_fixtures.h"

#include "byte_strings.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace zal_io_test {

namespace {

constexpr std::uint16_t kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7;

// `count` is in units of `type`, not bytes: three shorts have count 3 and a six-byte value.
struct Field {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::string value;  // little-endian
};

// The count includes the closing NUL, so "abc" has count 4 and still fits inside its entry.
Field text(std::uint16_t tag, const std::string& value) { return {tag, kAscii, std::uint32_t(value.size() + 1), value + '\0'}; }
// Every type but kShort is written as four bytes, which suits kLong.
Field number(std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
  return {tag, type, 1, type == kShort ? le16(value) : le32(value)};
}
Field rational(std::uint16_t tag, std::pair<std::uint32_t, std::uint32_t> value) {
  return {tag, kRational, 1, le32(value.first) + le32(value.second)};
}

std::size_t even(std::size_t size) { return size + (size & 1); }

// An IFD at `offset`: its entries in the order of their tags, then the values longer than four bytes.
std::string ifd(std::vector<Field> fields, std::uint32_t offset) {
  std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
  std::string table = le16(std::uint32_t(fields.size())), values;
  // Two bytes of entry count, twelve per entry and four for the next-IFD offset: four entries put
  // the values 54 bytes after `offset`.
  const std::uint32_t valuesAt = offset + 2 + std::uint32_t(fields.size()) * 12 + 4;
  for (const Field& f : fields) {
    table += le16(f.tag) + le16(f.type) + le32(f.count);
    if (f.value.size() <= 4) {
      table += f.value + std::string(4 - f.value.size(), '\0');
      continue;
    }
    // Padding each value to an even length keeps the next one on an even offset, as TIFF asks,
    // while `count` still gives the unpadded length.
    table += le32(valuesAt + std::uint32_t(values.size()));
    values += f.value + std::string(even(f.value.size()) - f.value.size(), '\0');
  }
  // A next-IFD offset of zero ends the chain.
  return table + le32(0) + values;
}

}  // namespace

void writeDng(const std::string& path, const DngFields& fields) {
  std::string pixels;
  // Red rises with x and green with y, so pixel (2, 1) is (3000, 2500, 20000) and a flip or turn
  // shows.
  for (int y = 0; y < kDngHeight; ++y)
    for (int x = 0; x < kDngWidth; ++x) pixels += le16(std::uint32_t(x * 1500)) + le16(std::uint32_t(y * 2500)) + le16(20000);
  std::vector<Field> first{
      number(254, kLong, 0), number(256, kLong, kDngWidth), number(257, kLong, kDngHeight),
      {258, kShort, 3, le16(16) + le16(16) + le16(16)}, number(259, kShort, 1), number(262, kShort, 34892),  // linear raw
      text(271, fields.make), text(272, fields.model), number(274, kShort, std::uint32_t(fields.orientation)),
      number(277, kShort, 3), number(278, kLong, kDngHeight), number(279, kLong, std::uint32_t(pixels.size())),
      number(284, kShort, 1), {50706, kByte, 4, std::string("\x01\x04\x00\x00", 4)}, text(50708, fields.make + " " + fields.model),
      {50728, kRational, 3, le32(1) + le32(1) + le32(1) + le32(1) + le32(1) + le32(1)}};  // white balance as shot
  if (!fields.xmp.empty()) first.push_back({700, kByte, std::uint32_t(fields.xmp.size()), fields.xmp});
  if (!fields.iptc.empty()) first.push_back({33723, kUndefined, std::uint32_t(fields.iptc.size()), fields.iptc});
  const std::vector<Field> exif{rational(33434, fields.exposureTime), rational(33437, fields.fNumber),
                                number(34855, kShort, fields.iso), text(42036, fields.lens)};
  // IFD0 points to the Exif IFD and the pixels that follow it: its size does not depend on where.
  std::vector<Field> pointed = first;
  // The zeros only hold the places of two entries; without them exifAt would come out 24 bytes too
  // small.
  pointed.push_back(number(34665, kLong, 0));
  pointed.push_back(number(273, kLong, 0));
  const auto exifAt = std::uint32_t(8 + ifd(pointed, 8).size());
  const auto pixelsAt = std::uint32_t(exifAt + ifd(exif, exifAt).size());
  first.push_back(number(34665, kLong, exifAt));
  first.push_back(number(273, kLong, pixelsAt));
  // The NUL is streamed as a character because a string literal would end at it; the block order
  // must match the offsets computed above.
  std::ofstream(path, std::ios::binary) << "II*" << '\0' << le32(8) << ifd(first, 8) << ifd(exif, exifAt) << pixels;
}

// A given `length` changes only the size stated in the header, so it can disagree with the preview
// actually appended.
std::string rafWithPreview(const std::string& preview, std::optional<std::uint32_t> length) {
  std::string camera = "Test Camera";
  camera.resize(32, '\0');
  std::string header = "FUJIFILMCCD-RAW 0201FF000000" + camera + "0100";
  header.resize(84, '\0');
  header += be32(kRafPreviewAt) + be32(length.value_or(std::uint32_t(preview.size())));
  // kRafPreviewAt must be at least 92, the end of the two numbers, or this would cut them off.
  header.resize(kRafPreviewAt, '\0');
  return header + preview;
}

}  // namespace zal_io_test
