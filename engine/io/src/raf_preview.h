#pragma once
// Where a Fujifilm raw file (RAF), which is not built on TIFF, keeps its embedded preview JPEG, whose
// segments carry the photograph's metadata.
#include <cstdint>
#include <optional>
#include <string>

namespace Zal::io::detail {

struct FilePart {
  std::uint64_t offset, length;
};

// The preview's part of the file as the header names it: offset and length, big-endian 32-bit
// numbers at bytes 84 and 88. Absent when the file is no RAF or the preview does not lie wholly
// inside it.
std::optional<FilePart> rafPreview(const std::string& path);

}  // namespace Zal::io::detail
