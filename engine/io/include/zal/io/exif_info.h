#pragma once
// Shooting data read from a photograph's EXIF block.
#include <optional>
#include <string>

namespace Zal::io {

struct ExifInfo {
  // Display texts, empty when the file does not record the value: "1/125 s", "f/8", "ISO 100".
  std::string exposureText;
  std::string apertureText;
  std::string isoText;

  // The same values as numbers, for ordering and scaling exposures.
  std::optional<double> exposureTime;  // seconds
  std::optional<double> fNumber;
  std::optional<double> iso;
};

}  // namespace Zal::io
