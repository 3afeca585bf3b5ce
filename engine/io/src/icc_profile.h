#pragma once
// The ICC profile files of the output colour spaces.
#include <optional>
#include <string>
#include <vector>

namespace Zal::io::detail {

// The bytes of the colour space's profile file in `folder` (the working folder when empty);
// absent when the file cannot be read.
std::optional<std::vector<char>> readProfile(const std::string& folder, int colorSpace);

}  // namespace Zal::io::detail
