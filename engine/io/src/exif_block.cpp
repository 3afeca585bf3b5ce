/*
 * Finds, reads and resets values inside an EXIF block held in memory, in either byte order. One
 * bounds-checked walk over the directories hands each entry to a callback; reading the exposure
 * data, setting the orientation upright and testing for it are callbacks on that walk. Entry data
 * is passed as a pointer into the block itself, so a callback can overwrite a value in place
 * without changing the block's length. Each of these functions first takes the byte order from the
 * TIFF header and gives up when there is none.
 */
#include "exif_block.h"

#include "exif_reader.h"

#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kExposureTimeTag = 33434;
constexpr std::uint16_t kFNumberTag = 33437;
constexpr std::uint16_t kIsoTag = 34855;
constexpr std::uint16_t kExifIfdTag = 34665;
constexpr std::uint16_t kGpsIfdTag = 34853;
constexpr std::uint16_t kInteroperabilityIfdTag = 40965;
constexpr std::uint16_t kMakerNoteTag = 37500;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLongType = 4;
constexpr std::uint16_t kRationalType = 5;
constexpr std::size_t kTiffStart = 6;  // after "Exif" and two zero bytes
constexpr std::size_t kEntrySize = 12;

bool isSubIfdPointer(std::uint16_t tag) {
  return tag == kExifIfdTag || tag == kGpsIfdTag || tag == kInteroperabilityIfdTag;
}

// An IFD and the entry its walk goes on with.
struct IfdPosition {
  // Counted from the TIFF header, as EXIF offsets are, not from the start of the block.
  std::size_t offset;
  std::size_t entry;
  bool first;
};

// The block's byte order; absent when it is not an EXIF block.
std::optional<bool> bigEndianOf(const std::uint8_t* block, std::size_t length) {
  // The 8 bytes after the prefix are the TIFF header: byte order, the number 42 and the offset of
  // IFD0. Checking them here lets the walk read that offset unchecked.
  if (!block || length < kTiffStart + 8 || std::memcmp(block, "Exif\0\0", kTiffStart) != 0) return std::nullopt;
  const std::uint8_t* tiff = block + kTiffStart;
  if (std::memcmp(tiff, "II\x2A\x00", 4) == 0) return false;
  if (std::memcmp(tiff, "MM\x00\x2A", 4) == 0) return true;
  return std::nullopt;
}

}  // namespace

std::uint16_t readExifUInt16(bool bigEndian, const std::uint8_t* bytes) {
  return bigEndian ? std::uint16_t(bytes[0] << 8 | bytes[1]) : std::uint16_t(bytes[1] << 8 | bytes[0]);
}

std::uint32_t readExifUInt32(bool bigEndian, const std::uint8_t* bytes) {
  // The more significant half comes first only in big-endian data: the little-endian bytes 2A 00
  // 00 00 give high 0 from the last two and low 0x2A from the first two, so 42.
  const std::uint32_t high = readExifUInt16(bigEndian, bigEndian ? bytes : bytes + 2);
  const std::uint32_t low = readExifUInt16(bigEndian, bigEndian ? bytes + 2 : bytes);
  return high << 16 | low;
}

void writeExifUInt16(bool bigEndian, std::uint8_t* bytes, std::uint16_t value) {
  bytes[bigEndian ? 0 : 1] = std::uint8_t(value >> 8);
  bytes[bigEndian ? 1 : 0] = std::uint8_t(value);
}

void writeExifUInt32(bool bigEndian, std::uint8_t* bytes, std::uint32_t value) {
  writeExifUInt16(bigEndian, bigEndian ? bytes : bytes + 2, std::uint16_t(value >> 16));
  writeExifUInt16(bigEndian, bigEndian ? bytes + 2 : bytes, std::uint16_t(value));
}

std::uint32_t exifTypeSize(std::uint32_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: case 14: return 4;
    case 5: case 10: case 12: return 8;
    // An unknown type gets size 0, so its data is never looked up through an offset; callbacks
    // must check the type before reading.
    default: return 0;
  }
}

// Walks IFD0 and the sub-IFDs its pointers lead to, depth first, with a stack of positions instead
// of recursion. A maker note whose data lies inside the block ends the whole walk, including
// directories still waiting on the stack. The result tells whether IFD0 could be read, not whether
// every entry was sound.
bool walkExifBlock(std::uint8_t* block, std::size_t length, const std::function<void(const ExifEntry&)>& visit) {
  const std::optional<bool> order = bigEndianOf(block, length);
  if (!order) return false;
  const bool bigEndian = *order;
  std::uint8_t* tiff = block + kTiffStart;
  const std::size_t tiffLength = length - kTiffStart;
  // Subtracting from the length, after the offset is known to lie within it, avoids the overflow
  // that adding offset and size could cause.
  const auto fits = [&](std::size_t offset, std::uint64_t size) { return offset <= tiffLength && size <= tiffLength - offset; };

  std::vector<IfdPosition> pending{{readExifUInt32(bigEndian, tiff + 4), 0, true}};
  // Every IFD is entered once, so pointers that lead back into the chain cannot loop.
  std::unordered_set<std::size_t> entered{pending.front().offset};
  bool readable = false;  // IFD0 could be read: it comes first, so every IFD read says so
  while (!pending.empty()) {
    const IfdPosition current = pending.back();
    pending.pop_back();
    if (!fits(current.offset, 2)) continue;
    const std::size_t count = readExifUInt16(bigEndian, tiff + current.offset);
    if (!fits(current.offset + 2, std::uint64_t(count) * kEntrySize)) continue;
    readable = true;
    for (std::size_t i = current.entry; i < count; ++i) {
      std::uint8_t* entry = tiff + current.offset + 2 + i * kEntrySize;
      const std::uint16_t tag = readExifUInt16(bigEndian, entry);
      const std::uint16_t type = readExifUInt16(bigEndian, entry + 2);
      const std::uint32_t values = readExifUInt32(bigEndian, entry + 4);
      // The count comes from the file and may be as large as 2^32 - 1, so eight-byte values need
      // the 64-bit product.
      const std::uint64_t size = std::uint64_t(exifTypeSize(type)) * values;
      std::uint8_t* data = entry + 8;
      // Up to 4 bytes are stored in the entry itself; larger data is found through an offset
      // there. One rational takes 8 bytes and goes through the offset, one short takes 2 and stays
      // in the entry.
      if (size > 4) {
        const std::size_t offset = readExifUInt32(bigEndian, entry + 8);
        data = fits(offset, size) ? tiff + offset : nullptr;
      }
      // An entry outside the block is skipped, whatever its tag: it ends nothing and leads nowhere.
      if (tag == kMakerNoteTag && data) return readable;
      visit({current.first, tag, type, values, size, data});
      if (isSubIfdPointer(tag) && data) {
        // A pointer too small to hold an offset is given the value the next check refuses.
        const std::size_t subIfd = size >= 4 ? readExifUInt32(bigEndian, data) : tiffLength;
        if (subIfd >= tiffLength || !entered.insert(subIfd).second) continue;
        // The current directory goes on the stack first and the sub-IFD on top, so the sub-IFD is
        // walked next. After a pointer in entry 3, the outer directory resumes at entry 4.
        pending.push_back({current.offset, i + 1, current.first});
        pending.push_back({subIfd, 0, false});
        break;
      }
    }
  }
  return readable;
}

// For each value the first usable entry in walk order wins. An exposure time or f-number with a
// zero denominator stays unset, so a later entry can still supply it.
ExifValues readExifBlock(const std::uint8_t* block, std::size_t length) {
  ExifValues values;
  const std::optional<bool> order = bigEndianOf(block, length);
  if (!order) return values;
  const bool bigEndian = *order;
  std::optional<int> orientation;
  std::optional<double> exposureTime, fNumber, iso;
  const auto rational = [&](const std::uint8_t* data) -> std::optional<double> {
    const std::uint32_t denominator = readExifUInt32(bigEndian, data + 4);
    if (denominator == 0) return std::nullopt;
    return double(readExifUInt32(bigEndian, data)) / double(denominator);
  };
  const auto whole = [&](const ExifEntry& e) -> std::optional<double> {
    if (e.type == kShortType) return double(readExifUInt16(bigEndian, e.data));
    if (e.type == kLongType) return double(readExifUInt32(bigEndian, e.data));
    return std::nullopt;
  };
  // The walk only writes where the caller asks it to: reading leaves the block as it is.
  walkExifBlock(const_cast<std::uint8_t*>(block), length, [&](const ExifEntry& e) {
    // With at least one value and a matching type, the walk has already made sure that the bytes
    // read below lie inside the block.
    if (e.count == 0 || !e.data) return;
    if (e.tag == kOrientationTag && e.inFirstIfd && e.type == kShortType && !orientation) {
      orientation = readExifUInt16(bigEndian, e.data);
    } else if (e.tag == kExposureTimeTag && e.type == kRationalType && !exposureTime) {
      exposureTime = rational(e.data);
    } else if (e.tag == kFNumberTag && e.type == kRationalType && !fNumber) {
      fNumber = rational(e.data);
    } else if (e.tag == kIsoTag && !iso) {
      iso = whole(e);
    }
  });
  // An orientation outside 1 to 8 is dropped, leaving the default; it still counts as found, so a
  // second entry does not replace it.
  if (orientation && *orientation >= 1 && *orientation <= 8) values.orientation = *orientation;
  values.info = exifInfo(exposureTime, fNumber, iso);
  return values;
}

// Unlike the reader, this also rewrites orientation entries in sub-IFDs. False means that nothing
// was written, either because the block is not EXIF or because no suitable entry was found.
bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length) {
  const std::optional<bool> order = bigEndianOf(block, length);
  if (!order) return false;
  const bool bigEndian = *order;
  bool changed = false;
  walkExifBlock(block, length, [&](const ExifEntry& e) {
    // A 16-bit 1 over an entry of another type would leave a different number behind.
    if (e.tag != kOrientationTag || e.type != kShortType || e.size < 2 || !e.data) return;
    writeExifUInt16(bigEndian, e.data, 1);
    changed = true;
  });
  return changed;
}

bool exifBlockIsUpright(const std::uint8_t* block, std::size_t length) {
  const std::optional<bool> order = bigEndianOf(block, length);
  if (!order) return false;
  const bool bigEndian = *order;
  // A block without an orientation entry counts as upright. One entry that is not a single short
  // of value 1 settles the answer as false, including entries of other types, which the reset
  // leaves alone.
  bool upright = true;
  const bool readable = walkExifBlock(const_cast<std::uint8_t*>(block), length, [&](const ExifEntry& e) {
    if (e.tag == kOrientationTag)
      upright = upright && e.type == kShortType && e.count == 1 && e.data && readExifUInt16(bigEndian, e.data) == 1;
  });
  return readable && upright;
}

}  // namespace Zal::io::detail
