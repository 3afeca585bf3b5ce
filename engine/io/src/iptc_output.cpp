#include "iptc_output.h"

#include "exif_block.h"
#include "freeimage_support.h"
#include "iptc_block.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr std::uint8_t kApp0 = 0xE0, kApp13 = 0xED;
constexpr std::uint16_t kIptcTag = 33723, kUndefinedType = 7;
constexpr std::size_t kEntrySize = 12;

bool put(std::FILE* stream, const void* data, std::size_t size) { return std::fwrite(data, 1, size, stream) == size; }

// The JPEG encoded in memory, then written with the Photoshop segment after the start of the image
// and the JFIF segment, where FreeImage would put its own.
bool saveJpegWithSegment(FIBITMAP* bitmap, int flags, std::FILE* stream, const std::vector<std::uint8_t>& body) {
  const std::unique_ptr<FIMEMORY, void (*)(FIMEMORY*)> memory(FreeImage_OpenMemory(), FreeImage_CloseMemory);
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!memory || !FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory.get(), flags) ||
      !FreeImage_AcquireMemory(memory.get(), &data, &size) || size < 4)
    return false;
  std::size_t at = 2;
  if (size >= 6 && data[2] == 0xFF && data[3] == kApp0) at = std::min<std::size_t>(size, 4 + std::size_t(data[4] << 8 | data[5]));
  const std::size_t length = body.size() + 2;
  const std::uint8_t marker[4] = {0xFF, kApp13, std::uint8_t(length >> 8), std::uint8_t(length)};
  return put(stream, data, at) && put(stream, marker, sizeof marker) && put(stream, body.data(), body.size()) &&
         put(stream, data + at, size - at);
}

// FreeImage's TIFF file gets its first directory again, with the IPTC entry among its entries in
// the order of their tags, after the data at the end of the file; the header then points to it.
bool addTiffIptc(std::FILE* stream, const std::vector<std::uint8_t>& iptc) {
  std::uint8_t header[8], count[2];
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, stream) != sizeof header) return false;
  const bool bigEndian = header[0] == 'M';
  if (std::fseek(stream, long(readExifUInt32(bigEndian, header + 4)), SEEK_SET) != 0 ||
      std::fread(count, 1, sizeof count, stream) != sizeof count)
    return false;
  const std::size_t entries = readExifUInt16(bigEndian, count);
  std::vector<std::uint8_t> table(entries * kEntrySize + 4);  // with the link to the next directory
  if (std::fread(table.data(), 1, table.size(), stream) != table.size() || std::fseek(stream, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(stream);
  if (end < 0) return false;
  const std::uint64_t data = std::uint64_t(end) + (end & 1), directory = data + iptc.size() + (iptc.size() & 1);
  // Past the offsets a TIFF file can hold, the data is left out.
  if (directory + 2 + table.size() + kEntrySize > std::numeric_limits<std::uint32_t>::max()) return true;

  std::vector<std::uint8_t> tail(std::size_t(data) - std::size_t(end), 0);
  tail.insert(tail.end(), iptc.begin(), iptc.end());
  tail.resize(std::size_t(directory - std::uint64_t(end)), 0);
  std::uint8_t entry[kEntrySize];
  writeExifUInt16(bigEndian, entry, kIptcTag);
  writeExifUInt16(bigEndian, entry + 2, kUndefinedType);
  writeExifUInt32(bigEndian, entry + 4, std::uint32_t(iptc.size()));
  writeExifUInt32(bigEndian, entry + 8, std::uint32_t(data));
  std::size_t before = 0;  // entries with smaller tags
  while (before < entries && readExifUInt16(bigEndian, table.data() + before * kEntrySize) < kIptcTag) ++before;
  const bool replaces = before < entries && readExifUInt16(bigEndian, table.data() + before * kEntrySize) == kIptcTag;
  std::uint8_t newCount[2];
  writeExifUInt16(bigEndian, newCount, std::uint16_t(entries + (replaces ? 0 : 1)));
  tail.insert(tail.end(), newCount, newCount + 2);
  tail.insert(tail.end(), table.begin(), table.begin() + std::ptrdiff_t(before * kEntrySize));
  tail.insert(tail.end(), entry, entry + kEntrySize);
  tail.insert(tail.end(), table.begin() + std::ptrdiff_t((before + (replaces ? 1 : 0)) * kEntrySize), table.end());
  std::uint8_t link[4];
  writeExifUInt32(bigEndian, link, std::uint32_t(directory));
  return put(stream, tail.data(), tail.size()) && std::fseek(stream, 4, SEEK_SET) == 0 && put(stream, link, sizeof link) &&
         std::fflush(stream) == 0;
}

}  // namespace

bool encodeWithIptc(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, int flags, std::FILE* stream,
                    const std::vector<std::uint8_t>& iptc) {
  if (format == FIF_JPEG) {
    const std::vector<std::uint8_t> body = jpegIptcSegment(iptc);
    if (!body.empty()) return saveJpegWithSegment(bitmap, flags, stream, body);
  }
  FreeImageIO io = stdioCallbacks();
  if (!FreeImage_SaveToHandle(format, bitmap, &io, stream, flags)) return false;
  return format != FIF_TIFF || iptc.empty() || addTiffIptc(stream, iptc);
}

}  // namespace Zal::io::detail
