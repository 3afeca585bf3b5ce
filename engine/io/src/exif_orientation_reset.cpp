/*
 * Makes the EXIF metadata held by a FreeImage bitmap say that its pixels are upright.
 * resetExifOrientation replaces the parsed tag, then hands a copy of the raw block to
 * resetOrientationInExifBlock and stores it back only if an entry was written. That walk goes
 * through the block's IFDs with an explicit stack, and the byte order found in the TIFF header
 * governs all its reads.
 */
#include "exif_orientation_reset.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kExifIfdTag = 34665;
constexpr std::uint16_t kGpsIfdTag = 34853;
constexpr std::uint16_t kInteroperabilityIfdTag = 40965;
constexpr std::uint16_t kMakerNoteTag = 37500;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffStart = 6;   // after "Exif" and two zero bytes
constexpr std::size_t kEntrySize = 12;

bool isSubIfdPointer(std::uint16_t tag) {
  return tag == kExifIfdTag || tag == kGpsIfdTag || tag == kInteroperabilityIfdTag;
}

// An IFD and the entry its walk goes on with.
struct IfdPosition {
  std::size_t offset;
  std::size_t entry;
};

}  // namespace

std::uint16_t readExifUInt16(bool bigEndian, const std::uint8_t* bytes) {
  return bigEndian ? std::uint16_t(bytes[0] << 8 | bytes[1]) : std::uint16_t(bytes[1] << 8 | bytes[0]);
}

std::uint32_t readExifUInt32(bool bigEndian, const std::uint8_t* bytes) {
  const std::uint32_t high = readExifUInt16(bigEndian, bigEndian ? bytes : bytes + 2);
  const std::uint32_t low = readExifUInt16(bigEndian, bigEndian ? bytes + 2 : bytes);
  return high << 16 | low;
}

std::uint32_t exifTypeSize(std::uint32_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: case 14: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length) {
  // Fourteen bytes are the least that hold the prefix, the byte order mark and the offset of IFD0
  // read below.
  if (!block || length < kTiffStart + 8 || std::memcmp(block, "Exif\0\0", kTiffStart) != 0) return false;
  std::uint8_t* tiff = block + kTiffStart;
  const std::size_t tiffLength = length - kTiffStart;
  bool bigEndian;
  if (std::memcmp(tiff, "II\x2A\x00", 4) == 0) bigEndian = false;
  else if (std::memcmp(tiff, "MM\x00\x2A", 4) == 0) bigEndian = true;
  else return false;
  // Subtracting after the first comparison keeps a huge offset or size from wrapping round and
  // passing.
  const auto fits = [&](std::size_t offset, std::size_t size) { return offset <= tiffLength && size <= tiffLength - offset; };

  bool changed = false;
  std::vector<IfdPosition> pending{{readExifUInt32(bigEndian, tiff + 4), 0}};
  // Every IFD is entered once, so pointers that lead back into the chain cannot loop.
  std::unordered_set<std::size_t> entered{pending.front().offset};
  while (!pending.empty()) {
    const IfdPosition current = pending.back();
    pending.pop_back();
    if (!fits(current.offset, 2)) continue;
    const std::size_t count = readExifUInt16(bigEndian, tiff + current.offset);
    if (!fits(current.offset + 2, count * kEntrySize)) continue;
    for (std::size_t i = current.entry; i < count; ++i) {
      std::uint8_t* entry = tiff + current.offset + 2 + i * kEntrySize;
      const std::uint16_t tag = readExifUInt16(bigEndian, entry);
      const std::uint16_t type = readExifUInt16(bigEndian, entry + 2);
      // At most 8 times a 32-bit count, so the product cannot overflow 64 bits. Three shorts make
      // 6 bytes and lie at an offset, two make 4 and stay in the entry; an unknown type gives 0.
      const std::uint64_t size = std::uint64_t(exifTypeSize(type)) * readExifUInt32(bigEndian, entry + 4);
      std::uint8_t* data = entry + 8;
      if (size > 4) {
        const std::size_t offset = readExifUInt32(bigEndian, entry + 8);
        if (!fits(offset, size)) continue;
        data = tiff + offset;
      }
      // Ends the whole walk, with the parents still waiting on the stack. A MakerNote whose values
      // lie outside the block was passed over above and does not end it.
      if (tag == kMakerNoteTag) return changed;
      if (tag == kOrientationTag) {
        // A 16-bit 1 over an entry of another type would leave a different number behind.
        if (type != kShortType || size < 2) continue;
        // Only the first value is written: 00 01 in big-endian order, 01 00 in little-endian. An
        // entry that already said 1 also counts as changed.
        data[bigEndian ? 0 : 1] = 0;
        data[bigEndian ? 1 : 0] = 1;
        changed = true;
      } else if (isSubIfdPointer(tag)) {
        const std::size_t subIfd = readExifUInt32(bigEndian, data);
        if (subIfd >= tiffLength || !entered.insert(subIfd).second) continue;
        // The parent goes on the stack before its child, so the child is walked first and the
        // parent then resumes after the pointer.
        pending.push_back({current.offset, i + 1});
        pending.push_back({subIfd, 0});
        break;
      }
    }
  }
  return changed;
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
    // The bitmap keeps its own copy of the tag, so this one is deleted whether or not it was set.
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
