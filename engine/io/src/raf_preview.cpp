/*
 * Finds the embedded preview of a RAF file from its fixed-position header fields, returning where
 * it lies rather than its bytes.
 */
#include "raf_preview.h"

#include "exif_block.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Zal::io::detail {

namespace {

constexpr char kMagic[] = "FUJIFILMCCD-RAW ";  // without its zero byte: 16 bytes
constexpr std::size_t kMagicSize = sizeof kMagic - 1, kPreviewAt = 84;

}  // namespace

std::optional<FilePart> rafPreview(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  std::uint8_t header[kPreviewAt + 8];
  // The seek to the end lets the next call tell the file's size.
  if (!file || std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
      std::memcmp(header, kMagic, kMagicSize) != 0 || std::fseek(file.get(), 0, SEEK_END) != 0)
    return std::nullopt;
  const long size = std::ftell(file.get());
  const FilePart preview{readExifUInt32(true, header + kPreviewAt), readExifUInt32(true, header + kPreviewAt + 4)};
  // The offset is checked first so that the subtraction can't wrap: in 1000 bytes, offset 900
  // allows a length up to 100.
  if (size < 0 || preview.length == 0 || preview.offset > std::uint64_t(size) ||
      preview.length > std::uint64_t(size) - preview.offset)
    return std::nullopt;
  return preview;
}

}  // namespace Zal::io::detail
