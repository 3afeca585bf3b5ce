#pragma once
// Version numbers of the update check: "major.minor.patch", packed into one comparable number.
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick::update {

struct Version {
  unsigned major = 0, minor = 0, patch = 0;

  // Bits 31-24 the major number, 23-16 the minor, 15-0 the patch, each cut to its width.
  std::uint32_t packed() const { return (major & 0xFFu) << 24 | (minor & 0xFFu) << 16 | (patch & 0xFFFFu); }
};

// A version text read as three decimal numbers separated by points, each after optional white space
// and a sign, as scanf reads "%d.%d.%d"; anything after the third number is ignored (2.1.0-beta is
// 2.1.0). A number too long for its width keeps its low bits. Nothing when the text does not
// start with three numbers.
std::optional<Version> scanVersion(const std::string& text);

}  // namespace tarnwick::update
