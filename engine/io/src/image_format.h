#pragma once
// Which file formats are read and written, and how a file's format is found.
#include <FreeImage.h>

#include <string>

namespace Zal::io::detail {

// Lower-case suffix of a path without the dot; empty when there is none.
std::string lowerSuffix(const std::string& path);

// One of the camera-raw suffixes the program opens (compared without regard to case).
bool isCameraRawPath(const std::string& path);

// The format of an input file (FreeImage's numbering): from its first bytes where they name a
// format, otherwise from the suffix. FIF_UNKNOWN when that is not one of the formats read here.
// No decoder sees the file to find it.
FREE_IMAGE_FORMAT inputFormat(const std::string& path);

// The format written for a file name, from its suffix; FIF_UNKNOWN for any other suffix.
FREE_IMAGE_FORMAT outputFormat(const std::string& path);

}  // namespace Zal::io::detail
