#pragma once
// Checks of a file's header made before a decoder sees the file: the declared picture size
// against a limit and against what a file of its length can hold, and headers cut short.
#include "zal/io/io_status.h"

#include <FreeImage.h>

#include <cstdint>
#include <string>

namespace Zal::io::detail {

// The larger of 250 megapixels and about what the machine's memory can decode.
std::uint64_t defaultPixelLimit();

// kDecodeFailed "... is truncated or damaged ..." for a header cut short or data missing by the
// header's own account, "... is too large (W x H) ..." for a picture of more than `maxPixels`
// (0: the default) or more than a file of this length can plausibly hold.
IoStatus checkDeclaredPicture(const std::string& path, FREE_IMAGE_FORMAT format, std::uint64_t maxPixels);

}  // namespace Zal::io::detail
