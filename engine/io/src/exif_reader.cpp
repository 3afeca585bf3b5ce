#include "exif_reader.h"

#include <cmath>
#include <cstdio>

namespace Zal::io::detail {

namespace {

std::optional<double> positive(std::optional<double> value) {
  if (value && std::isfinite(*value) && *value > 0.0) return value;
  return {};
}

// A number with one decimal, the decimal dropped when it is zero.
std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string result = text;
  if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0) result.resize(result.size() - 2);
  return result;
}

}  // namespace

std::string exposureTimeText(double seconds) {
  // Short exposures read as fractions of a second, as cameras show them.
  if (seconds < 0.25) return "1/" + std::to_string(std::lround(1.0 / seconds)) + " s";
  return shortNumber(seconds) + " s";
}

std::string apertureText(double fNumber) { return "f/" + shortNumber(fNumber); }

std::string isoText(double iso) { return "ISO " + std::to_string(std::lround(iso)); }

ExifInfo exifInfo(std::optional<double> exposureTime, std::optional<double> fNumber, std::optional<double> iso) {
  ExifInfo exif;
  exif.exposureTime = positive(exposureTime);
  exif.fNumber = positive(fNumber);
  exif.iso = positive(iso);
  if (exif.exposureTime) exif.exposureText = exposureTimeText(*exif.exposureTime);
  if (exif.fNumber) exif.apertureText = apertureText(*exif.fNumber);
  if (exif.iso) exif.isoText = isoText(*exif.iso);
  return exif;
}

}  // namespace Zal::io::detail
