#pragma once
// The shooting data as the program shows it.
#include "zal/io/exif_info.h"

#include <optional>
#include <string>

namespace Zal::io::detail {

// The shooting data of these values; values that are missing, zero, negative or not finite are
// left out.
ExifInfo exifInfo(std::optional<double> exposureTime, std::optional<double> fNumber, std::optional<double> iso);

// Display texts of the shooting values.
std::string exposureTimeText(double seconds);  // "1/125 s", "0.5 s", "30 s"
std::string apertureText(double fNumber);      // "f/8", "f/5.6"
std::string isoText(double iso);               // "ISO 100"

}  // namespace Zal::io::detail
