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
  // The text built from the numbers, as used in file names and lists.
  std::string text() const;
};

// The installed version's text: three numbers separated by points at its start, anything after
// them ignored. Nothing when it does not start so.
std::optional<Version> leadingVersion(const std::string& text);
// A version token from a patch list: exactly three numbers of at most nine digits separated by
// points, nothing else.
std::optional<Version> exactVersion(const std::string& token);

}  // namespace tarnwick::update
