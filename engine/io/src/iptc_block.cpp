/*
 * Finds IPTC data among Photoshop image resources, checks that it is whole, and wraps such data as
 * a resource for a JPEG segment. A size read from the data is compared with the bytes left before
 * the position moves past it, so a huge one can neither wrap the sum nor lead outside the buffer.
 * The segment builder checks only the size of its input, not its datasets.
 */
#include "iptc_block.h"

#include <algorithm>
#include <cstring>

namespace Zal::io::detail {

namespace {

constexpr std::uint16_t kIptcResource = 0x0404;
constexpr std::uint8_t kDatasetMark = 0x1C;
constexpr std::size_t kSegmentBody = 65535 - 2;  // a JPEG segment less its length field
constexpr std::size_t kMarkSize = sizeof kPhotoshopMark;  // with its zero byte
// A resource: "8BIM", its number, its name (a length byte and the text, padded to an even size),
// the data's size, the data (padded to an even size).
constexpr char kResourceSignature[] = "8BIM";
constexpr std::size_t kEmptyResourceSize = 4 + 2 + 2 + 4;
constexpr std::size_t kLongestLengthField = 4;  // an extended dataset's length in at most 4 bytes

std::uint32_t bigEndian(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
  return value;
}

// Rounds up to the next even size: 5 becomes 6, and 6 stays.
std::size_t even(std::size_t size) { return size + (size & 1); }

}  // namespace

std::vector<std::uint8_t> iptcFromImageResources(const std::uint8_t* resources, std::size_t length) {
  std::size_t at = 0;
  // `at` never passes `length`, so the unsigned subtraction cannot wrap.
  while (length - at >= kEmptyResourceSize && std::memcmp(resources + at, kResourceSignature, 4) == 0) {
    const std::uint16_t number = std::uint16_t(bigEndian(resources + at + 4, 2));
    // The length byte counts towards the padding: an empty name takes 2 bytes, a name of 4 letters
    // 6.
    const std::size_t name = even(1 + std::size_t(resources[at + 6]));
    if (length - at - 6 < name + 4) break;
    const std::size_t size = bigEndian(resources + at + 6 + name, 4);
    const std::size_t data = at + 6 + name + 4;
    if (size > length - data) break;
    if (number == kIptcResource) {
      // Damaged IPTC data ends the search; a later resource of the same number is not tried.
      if (!isIptcData(resources + data, size)) break;
      return {resources + data, resources + data + size};
    }
    // The last resource may lack its padding byte: with 5 bytes of data and 5 left, this moves on
    // by 5, not 6.
    at = data + std::min(even(size), length - data);
  }
  return {};
}

bool isIptcData(const std::uint8_t* data, std::size_t length) {
  std::size_t at = 0;
  if (length == 0 || data[0] != kDatasetMark) return false;
  while (at < length && data[at] == kDatasetMark) {
    // Five bytes open a dataset: mark, record, number and a two-byte length.
    if (length - at < 5) return false;
    std::size_t size = bigEndian(data + at + 3, 2);
    at += 5;
    // With the top bit set, the low 15 bits say how many bytes hold the real length: 0x8004
    // followed by 00 01 00 00 means 65536.
    if (size & 0x8000) {  // extended: the length's own length
      const std::size_t field = size & 0x7FFF;
      if (field == 0 || field > kLongestLengthField || length - at < field) return false;
      size = bigEndian(data + at, field);
      at += field;
    }
    if (size > length - at) return false;
    at += size;
  }
  for (; at < length; ++at)
    if (data[at] != 0) return false;
  return true;
}

std::vector<std::uint8_t> jpegIptcSegment(const std::vector<std::uint8_t>& iptc) {
  // The mark takes 14 bytes and the resource's fields 12, which leaves room for at most 65506
  // bytes of IPTC data.
  if (iptc.empty() || kMarkSize + kEmptyResourceSize + even(iptc.size()) > kSegmentBody) return {};
  std::vector<std::uint8_t> body(kPhotoshopMark, kPhotoshopMark + kMarkSize);
  const auto size = std::uint32_t(iptc.size());
  const std::uint8_t resource[kEmptyResourceSize] = {'8', 'B', 'I', 'M', kIptcResource >> 8, kIptcResource & 0xFF, 0, 0,
                                                      std::uint8_t(size >> 24), std::uint8_t(size >> 16),
                                                      std::uint8_t(size >> 8), std::uint8_t(size)};
  body.insert(body.end(), resource, resource + kEmptyResourceSize);
  body.insert(body.end(), iptc.begin(), iptc.end());
  // The size field above holds the unpadded length; this byte is not counted in it.
  if (iptc.size() & 1) body.push_back(0);
  return body;
}

}  // namespace Zal::io::detail
