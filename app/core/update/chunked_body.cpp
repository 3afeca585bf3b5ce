#include "chunked_body.h"

namespace tarnwick::update {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> chunkedBody(std::string_view framed, std::size_t maxBody) {
  std::string body;
  std::size_t pos = 0;
  // Every byte is looked at once: a size line is searched to its end, a chunk's data is copied.
  for (;;) {
    const std::size_t lineEnd = framed.find(kLineEnd, pos);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    std::size_t size = 0, digits = 0;
    for (int digit; pos + digits < lineEnd && (digit = hexDigit(framed[pos + digits])) >= 0; ++digits) {
      size = size * 16 + std::size_t(digit);
      // Checked at every digit, so that the size never overflows.
      if (size > maxBody - body.size()) return std::nullopt;
    }
    const std::size_t rest = pos + digits;
    if (digits == 0 || (rest < lineEnd && framed[rest] != ';' && framed[rest] != ' ' && framed[rest] != '\t'))
      return std::nullopt;
    pos = lineEnd + kLineEnd.size();
    if (size == 0) break;
    if (framed.size() - pos < size + kLineEnd.size() || framed.substr(pos + size, kLineEnd.size()) != kLineEnd)
      return std::nullopt;
    body.append(framed.substr(pos, size));
    pos += size + kLineEnd.size();
  }
  // Trailer lines, ignored, up to the empty line that ends the answer.
  for (;;) {
    const std::size_t lineEnd = framed.find(kLineEnd, pos);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const bool empty = lineEnd == pos;
    pos = lineEnd + kLineEnd.size();
    if (empty) break;
  }
  if (pos != framed.size()) return std::nullopt;
  return body;
}

}  // namespace tarnwick::update
