#include "exif_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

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

std::optional<double> tagNumber(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key) {
  FITAG* tag = nullptr;
  if (!FreeImage_GetMetadata(model, bitmap, key, &tag) || !tag || FreeImage_GetTagCount(tag) == 0) return {};
  const void* value = FreeImage_GetTagValue(tag);
  const DWORD length = FreeImage_GetTagLength(tag);
  if (!value) return {};
  auto fits = [length](std::size_t size) { return length >= size; };
  switch (FreeImage_GetTagType(tag)) {
    case FIDT_SHORT:
      if (!fits(2)) return {};
      return double(*static_cast<const std::uint16_t*>(value));
    case FIDT_LONG:
      if (!fits(4)) return {};
      return double(*static_cast<const std::uint32_t*>(value));
    case FIDT_RATIONAL: {
      if (!fits(8)) return {};
      const auto* parts = static_cast<const std::uint32_t*>(value);
      if (parts[1] == 0) return {};
      return double(parts[0]) / double(parts[1]);
    }
    case FIDT_SRATIONAL: {
      if (!fits(8)) return {};
      const auto* parts = static_cast<const std::int32_t*>(value);
      if (parts[1] == 0) return {};
      return double(parts[0]) / double(parts[1]);
    }
    case FIDT_ASCII: {
      // Written as decimal text by some writers, FreeImage's own size notes among them.
      const std::string text(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), length));
      double number = 0.0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (error != std::errc() || end == text.data()) return {};
      return number;
    }
    default:
      return {};
  }
}

std::string exposureTimeText(double seconds) {
  // Short exposures read as fractions of a second, as cameras show them.
  if (seconds < 0.25) return "1/" + std::to_string(std::lround(1.0 / seconds)) + " s";
  return shortNumber(seconds) + " s";
}

std::string apertureText(double fNumber) { return "f/" + shortNumber(fNumber); }

std::string isoText(double iso) { return "ISO " + std::to_string(std::lround(iso)); }

ExifInfo readExif(FIBITMAP* bitmap) {
  ExifInfo exif;
  exif.exposureTime = positive(tagNumber(FIMD_EXIF_EXIF, bitmap, "ExposureTime"));
  exif.fNumber = positive(tagNumber(FIMD_EXIF_EXIF, bitmap, "FNumber"));
  exif.iso = positive(tagNumber(FIMD_EXIF_EXIF, bitmap, "ISOSpeedRatings"));
  if (exif.exposureTime) exif.exposureText = exposureTimeText(*exif.exposureTime);
  if (exif.fNumber) exif.apertureText = apertureText(*exif.fNumber);
  if (exif.iso) exif.isoText = isoText(*exif.iso);
  return exif;
}

int readOrientation(FIBITMAP* bitmap) {
  const std::optional<double> value = tagNumber(FIMD_EXIF_MAIN, bitmap, "Orientation");
  if (!value || *value < 1 || *value > 8) return 1;
  return int(*value);
}

}  // namespace Zal::io::detail
