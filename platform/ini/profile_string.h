#pragma once
// One value of an INI file: "[Section]" headers, "key=value" lines, comments starting with ';'.
#include <cstddef>
#include <string>

namespace tarnwick::platform {

// The value of `key` in `section` of `file`, or `fallback` when the file, the section or the key
// is missing. Section and key names match without regard to case or surrounding blanks; the value
// is trimmed, loses one pair of enclosing quotes, and is cut to bufferSize - 1 bytes (the result
// and its terminator fit a buffer of that size), as is the fallback.
std::string readProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& fallback, std::size_t bufferSize);

}  // namespace tarnwick::platform
