/*
 * Looks up one INI value by reading the file line by line and returning at the first match.
 * inSection carries the state from each header to the lines below it, and a section that appears
 * twice is searched in both places. A file that does not open skips the loop and ends at the
 * fallback.
 */
#include "profile_string.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace tarnwick::platform {

namespace {

std::string trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  // For all-blank text first is the end and last the beginning, hence the comparison below.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string cut(std::string value, std::size_t bufferSize) {
  if (bufferSize == 0) return std::string();
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

}  // namespace

std::string readProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& fallback, std::size_t bufferSize) {
  std::ifstream in(file, std::ios::binary);
  bool inSection = false;
  for (std::string line; in && std::getline(in, line);) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == ';') continue;
    if (text[0] == '[') {
      const std::size_t close = text.find(']');
      // A header without ']' ends the current section, so the keys after it are skipped.
      inSection = close != std::string::npos && sameName(trimmed(text.substr(1, close - 1)), trimmed(section));
      continue;
    }
    const std::size_t equals = text.find('=');
    if (!inSection || equals == std::string::npos || !sameName(trimmed(text.substr(0, equals)), trimmed(key))) continue;
    std::string value = trimmed(text.substr(equals + 1));
    // The size test keeps a lone quote from counting as its own partner. Blanks inside the quotes
    // survive, since trimming came first.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return cut(value, bufferSize);
  }
  return cut(fallback, bufferSize);
}

}  // namespace tarnwick::platform
