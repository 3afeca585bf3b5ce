/*
 * Reads the profile file of a colour space whole into memory, and treats an empty file like one
 * that cannot be opened, so a returned profile has at least one byte.
 */
#include "icc_profile.h"

#include "zal/io/color_space.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Zal::io::detail {

std::optional<std::vector<char>> readProfile(const std::string& folder, int colorSpace) {
  const std::filesystem::path path = std::filesystem::path(folder) / profileFileName(colorSpace);
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad() || bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace Zal::io::detail
