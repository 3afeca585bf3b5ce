#include "png_metadata.h"

#include "png_support.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace Zal::io::detail {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kXmpKeyword = "XML:com.adobe.xmp", kCommentKeyword = "Comment";
constexpr std::size_t kInflateStep = std::size_t(64) << 10;

std::uint32_t bigEndian32(const unsigned char* bytes) {
  return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

bool isTextChunk(std::string_view type) { return type == "tEXt" || type == "zTXt" || type == "iTXt"; }

// A zlib stream inflated; absent when it is damaged, or when it holds more than `limit` bytes: the
// inflation stops there, so a small stream that would inflate far beyond costs no more.
std::optional<std::string> inflated(std::string_view data, std::size_t limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  const std::unique_ptr<z_stream, int (*)(z_stream*)> owned(&stream, inflateEnd);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  std::string text;
  int status = Z_OK;
  while (status == Z_OK && text.size() <= limit) {
    const std::size_t have = text.size();
    text.resize(std::min(limit + 1, std::max(2 * have, kInflateStep)));
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + have);
    stream.avail_out = uInt(text.size() - have);
    status = inflate(&stream, Z_NO_FLUSH);
    text.resize(stream.total_out);
  }
  if (status != Z_STREAM_END || text.size() > limit) return std::nullopt;
  return text;
}

// tEXt and zTXt chunks hold Latin-1: each byte from 0x80 takes two in UTF-8.
std::string utf8FromLatin1(std::string_view latin1) {
  const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  std::string text(latin1.size() + std::size_t(std::count_if(latin1.begin(), latin1.end(), high)), '\0');
  std::size_t at = 0;
  for (const char c : latin1) {
    if (!high(c)) {
      text[at++] = c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    text[at++] = char(0xC0 | byte >> 6);
    text[at++] = char(0x80 | (byte & 0x3F));
  }
  return text;
}

// The text of a chunk of `type` after its keyword and the zero byte that ends it; absent when the
// chunk is damaged. zTXt: the compression method, then the compressed text. iTXt: the compression
// flag and method, the language and the translated keyword (each ending in a zero byte), then the
// text, compressed or not. Compressed text is taken as long as the keyword's uncompressed iTXt
// text may be.
std::optional<std::string> textAfterKeyword(std::string_view type, std::string_view keyword, std::string_view rest) {
  const std::size_t limit = pngTextLimit(keyword);
  if (type == "tEXt") return utf8FromLatin1(rest);
  if (type == "zTXt") {
    if (rest.empty() || rest[0] != 0) return std::nullopt;
    std::optional<std::string> text = inflated(rest.substr(1), limit);
    return text ? std::optional(utf8FromLatin1(*text)) : std::nullopt;
  }
  if (rest.size() < 2 || (rest[0] != 0 && rest[0] != 1) || (rest[0] == 1 && rest[1] != 0)) return std::nullopt;
  const std::size_t language = rest.find('\0', 2);
  const std::size_t translated = language == std::string_view::npos ? language : rest.find('\0', language + 1);
  if (translated == std::string_view::npos) return std::nullopt;
  const std::string_view text = rest.substr(translated + 1);
  return rest[0] == 1 ? inflated(text, limit) : std::string(text);
}

}  // namespace

PngMetadata readPngMetadata(const std::string& path) {
  PngMetadata metadata;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  unsigned char head[8];
  if (!file || std::fread(head, 1, 8, file.get()) != 8 || std::memcmp(head, kSignature, 8) != 0) return metadata;
  // Only the first whole chunk of each keyword is taken, whatever it holds: however many there are,
  // at most one of each is inflated.
  bool xmpSeen = false, commentSeen = false;
  std::string chunk;
  while (!xmpSeen || !commentSeen) {
    if (std::fread(head, 1, 8, file.get()) != 8) break;
    const std::uint32_t length = bigEndian32(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    if (type == "IEND") break;
    // Other chunks (a picture's data in one large chunk, say) are passed over whatever their size.
    if (!isTextChunk(type) || length > kPngChunkLimit) {
      if (std::fseek(file.get(), long(length) + 4, SEEK_CUR) != 0) break;
      continue;
    }
    chunk.resize(std::size_t(length) + 4);  // the body and its checksum
    if (std::fread(chunk.data(), 1, chunk.size(), file.get()) != chunk.size()) break;
    const auto* bytes = reinterpret_cast<const Bytef*>(chunk.data());
    const uLong sum = crc32(crc32(0, head + 4, 4), bytes, uInt(length));
    if (sum != bigEndian32(reinterpret_cast<const unsigned char*>(chunk.data()) + length)) continue;  // damaged: not taken
    const std::string_view body = std::string_view(chunk).substr(0, length);
    const std::size_t end = body.find('\0');
    if (end == std::string_view::npos) continue;
    const std::string_view keyword = body.substr(0, end);
    const bool xmp = keyword == kXmpKeyword && type == "iTXt" && !xmpSeen;
    const bool comment = keyword == kCommentKeyword && !commentSeen;
    if (!xmp && !comment) continue;
    (xmp ? xmpSeen : commentSeen) = true;
    if (std::optional<std::string> text = textAfterKeyword(type, keyword, body.substr(end + 1)))
      (xmp ? metadata.xmp : metadata.comment) = std::move(*text);
  }
  return metadata;
}

}  // namespace Zal::io::detail
