#pragma once
// Shooting data and orientation from the EXIF metadata FreeImage has parsed.
#include "zal/io/exif_info.h"

#include <FreeImage.h>

#include <optional>
#include <string>

namespace Zal::io::detail {

ExifInfo readExif(FIBITMAP* bitmap);

// The first value of a numeric metadata tag (SHORT, LONG, RATIONAL, SRATIONAL or a decimal in
// ASCII); absent for missing or empty tags, other types and zero denominators.
std::optional<double> tagNumber(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key);

// The EXIF orientation 1..8; 1 when absent or not a valid value.
int readOrientation(FIBITMAP* bitmap);

// Display texts of the shooting values.
std::string exposureTimeText(double seconds);  // "1/125 s", "0.5 s", "30 s"
std::string apertureText(double fNumber);      // "f/8", "f/5.6"
std::string isoText(double iso);               // "ISO 100"

}  // namespace Zal::io::detail
