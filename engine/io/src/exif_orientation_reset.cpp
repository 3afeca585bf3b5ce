#include "exif_orientation_reset.h"

#include <cstring>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffStart = 6;   // after "Exif" and two zero bytes
constexpr std::size_t kEntrySize = 12;

class TiffBytes {
 public:
  TiffBytes(std::uint8_t* data, std::size_t length, bool bigEndian)
      : data_(data), length_(length), bigEndian_(bigEndian) {}

  bool has(std::size_t offset, std::size_t size) const { return offset <= length_ && size <= length_ - offset; }

  std::uint32_t read(std::size_t offset, std::size_t size) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint8_t byte = data_[offset + (bigEndian_ ? i : size - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }

  void writeShort(std::size_t offset, std::uint16_t value) {
    data_[offset + (bigEndian_ ? 0 : 1)] = std::uint8_t(value >> 8);
    data_[offset + (bigEndian_ ? 1 : 0)] = std::uint8_t(value & 0xFF);
  }

 private:
  std::uint8_t* data_;
  std::size_t length_;
  bool bigEndian_;
};

}  // namespace

bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length) {
  if (!block || length < kTiffStart + 8 || std::memcmp(block, "Exif\0\0", kTiffStart) != 0) return false;
  std::uint8_t* tiff = block + kTiffStart;
  const std::size_t tiffLength = length - kTiffStart;
  bool bigEndian;
  if (std::memcmp(tiff, "II\x2A\x00", 4) == 0) bigEndian = false;
  else if (std::memcmp(tiff, "MM\x00\x2A", 4) == 0) bigEndian = true;
  else return false;

  TiffBytes bytes(tiff, tiffLength, bigEndian);
  const std::size_t ifd = bytes.read(4, 4);
  if (!bytes.has(ifd, 2)) return false;
  const std::size_t count = bytes.read(ifd, 2);
  if (!bytes.has(ifd + 2, count * kEntrySize)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = ifd + 2 + i * kEntrySize;
    if (bytes.read(entry, 2) != kOrientationTag) continue;
    // One SHORT fits in the entry's value field.
    if (bytes.read(entry + 2, 2) != kShortType || bytes.read(entry + 4, 4) < 1) return false;
    bytes.writeShort(entry + 8, 1);
    return true;
  }
  return false;
}

void resetExifOrientation(FIBITMAP* bitmap) {
  FITAG* parsed = nullptr;
  if (FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &parsed) && parsed) {
    FITAG* upright = FreeImage_CreateTag();
    const std::uint16_t one = 1;
    if (upright && FreeImage_SetTagKey(upright, "Orientation") && FreeImage_SetTagID(upright, kOrientationTag) &&
        FreeImage_SetTagType(upright, FIDT_SHORT) && FreeImage_SetTagCount(upright, 1) &&
        FreeImage_SetTagLength(upright, sizeof one) && FreeImage_SetTagValue(upright, &one))
      FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", upright);
    if (upright) FreeImage_DeleteTag(upright);
  }
  FITAG* raw = nullptr;
  if (FreeImage_GetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", &raw) && raw && FreeImage_GetTagValue(raw)) {
    const auto* value = static_cast<const std::uint8_t*>(FreeImage_GetTagValue(raw));
    std::vector<std::uint8_t> block(value, value + FreeImage_GetTagLength(raw));
    if (resetOrientationInExifBlock(block.data(), block.size())) FreeImage_SetTagValue(raw, block.data());
  }
}

}  // namespace Zal::io::detail
