#include "version_number.h"

#include <cctype>
#include <cstddef>

namespace tarnwick::update {

std::optional<Version> scanVersion(const std::string& text) {
  // The byte at `pos`, or 0 past the end, where scanf would stop as well.
  const auto byte = [&text](std::size_t pos) { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0; };
  unsigned parts[3] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && byte(pos++) != '.') return std::nullopt;
    while (std::isspace(byte(pos))) ++pos;
    const bool negative = byte(pos) == '-';
    if (byte(pos) == '-' || byte(pos) == '+') ++pos;
    const std::size_t start = pos;
    // Unsigned arithmetic wraps, which keeps exactly the low bits that packing uses.
    for (; std::isdigit(byte(pos)); ++pos) parts[i] = parts[i] * 10 + unsigned(byte(pos) - '0');
    if (pos == start) return std::nullopt;
    if (negative) parts[i] = 0u - parts[i];
  }
  return Version{parts[0], parts[1], parts[2]};
}

}  // namespace tarnwick::update
