#pragma once
// The checks every input file passes before a decoder sees it.
#include "zal/io/io_status.h"

#include <string>

namespace Zal::io::detail {

// Fails with a text naming the file for an empty path, a missing, non-regular, empty or
// unreadable file.
IoStatus checkInputFile(const std::string& path);

// "'path'" for messages.
std::string quoted(const std::string& path);

}  // namespace Zal::io::detail
