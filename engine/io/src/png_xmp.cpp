#include "png_xmp.h"

#include "png_support.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace Zal::io::detail {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kXmpKeyword("XML:com.adobe.xmp\0", 18);  // with the zero byte that ends it

std::uint32_t bigEndian32(const unsigned char* bytes) {
  return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The text of an iTXt chunk's body: keyword, compression flag and method, language and translated
// keyword (each ending in a zero byte), then the text. Absent for another keyword or compressed text.
std::optional<std::string_view> xmpText(std::string_view body) {
  if (body.substr(0, kXmpKeyword.size()) != kXmpKeyword) return std::nullopt;
  std::size_t at = kXmpKeyword.size();
  if (body.size() < at + 2 || body[at] != 0) return std::nullopt;
  const std::size_t language = body.find('\0', at + 2);
  const std::size_t translated = language == std::string_view::npos ? language : body.find('\0', language + 1);
  if (translated == std::string_view::npos) return std::nullopt;
  return body.substr(translated + 1);
}

}  // namespace

std::string readPngXmp(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  unsigned char head[8];
  if (!file || std::fread(head, 1, 8, file.get()) != 8 || std::memcmp(head, kSignature, 8) != 0) return {};
  std::string chunk;
  for (;;) {
    if (std::fread(head, 1, 8, file.get()) != 8) return {};
    const std::uint32_t length = bigEndian32(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    if (type == "IEND") return {};
    // Other chunks (a picture's data in one large chunk, say) are passed over whatever their size.
    if (type != "iTXt" || length > kPngChunkLimit) {
      if (std::fseek(file.get(), long(length) + 4, SEEK_CUR) != 0) return {};
      continue;
    }
    chunk.resize(std::size_t(length) + 4);  // the body and its checksum
    if (std::fread(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) return {};
    const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data());
    const uLong sum = crc32(crc32(0, head + 4, 4), bytes, uInt(length));
    if (sum != bigEndian32(reinterpret_cast<const unsigned char*>(chunk.data()) + length)) continue;  // damaged: not taken
    if (const std::optional<std::string_view> text = xmpText(std::string_view(chunk).substr(0, length)))
      return std::string(*text);
  }
}

}  // namespace Zal::io::detail
