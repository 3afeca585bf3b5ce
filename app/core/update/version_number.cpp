#include "version_number.h"

#include <cstddef>

namespace tarnwick::update {

namespace {

constexpr std::size_t kMaxDigits = 9;  // keeps every number inside an unsigned

// Reads the three numbers from `pos`; `pos` ends behind the last digit.
std::optional<Version> readNumbers(const std::string& text, std::size_t& pos) {
  unsigned parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
    }
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < kMaxDigits)
      parts[i] = parts[i] * 10 + unsigned(text[pos++] - '0');
    if (pos == start) return std::nullopt;
  }
  return Version{parts[0], parts[1], parts[2]};
}

}  // namespace

std::string Version::text() const {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

std::optional<Version> leadingVersion(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  return readNumbers(text, pos);
}

std::optional<Version> exactVersion(const std::string& token) {
  std::size_t pos = 0;
  const std::optional<Version> version = readNumbers(token, pos);
  return version && pos == token.size() ? version : std::nullopt;
}

}  // namespace tarnwick::update
