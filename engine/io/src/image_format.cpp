/*
 * Decides which format a path is read or written as. For input the first bytes win over the
 * suffix, so a PNG named photo.jpg is read as a PNG, and the suffix counts only when no signature
 * matches. For output the suffix alone decides. Suffixes are compared after lowerSuffix, so the
 * ones listed here must be lower case and without a dot.
 */
#include "image_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

namespace Zal::io::detail {

namespace {

// The array size must match the list: with too few suffixes the rest would be empty entries, and
// those would match a path that has no suffix.
constexpr std::array<std::string_view, 17> kCameraRawSuffixes{
    "crw", "cr2", "nef", "nrw", "arw", "srf", "sr2", "pef", "orf",
    "rw2", "raw", "raf", "dng", "mef", "rwl", "kdc", "fff"};

// Only these decoders are ever run on outside files.
constexpr std::array<FREE_IMAGE_FORMAT, 7> kReadFormats{FIF_JPEG, FIF_BMP, FIF_GIF, FIF_PNG,
                                                        FIF_TIFF, FIF_HDR, FIF_EXR};

bool isReadFormat(FREE_IMAGE_FORMAT format) {
  return std::find(kReadFormats.begin(), kReadFormats.end(), format) != kReadFormats.end();
}

struct Signature {
  // Made from sv literals, which count embedded zero bytes: "II*\0" is compared over four bytes,
  // where a plain C string would end after three.
  std::string_view bytes;
  FREE_IMAGE_FORMAT format;
};

using namespace std::string_view_literals;
// The first bytes of each format read here, and of some that are not (FIF_UNKNOWN), so that a file
// of another kind is named as such whatever its suffix.
constexpr Signature kSignatures[] = {
    {"\xFF\xD8\xFF"sv, FIF_JPEG},          {"\x89PNG\r\n\x1A\n"sv, FIF_PNG},    {"II*\0"sv, FIF_TIFF},
    {"MM\0*"sv, FIF_TIFF},                 {"BM"sv, FIF_BMP},                   {"GIF87a"sv, FIF_GIF},
    {"GIF89a"sv, FIF_GIF},                 {"#?RADIANCE"sv, FIF_HDR},            {"#?RGBE"sv, FIF_HDR},
    {"\x76\x2F\x31\x01"sv, FIF_EXR},       {"8BPS"sv, FIF_UNKNOWN},              {"RIFF"sv, FIF_UNKNOWN},
    {"\0\0\0\x0CjP  "sv, FIF_UNKNOWN},     {"\xFF\x4F\xFF\x51"sv, FIF_UNKNOWN},  {"II\xBC"sv, FIF_UNKNOWN},
    {"DDS "sv, FIF_UNKNOWN},               {"\0\0\0\x0C""JXL "sv, FIF_UNKNOWN},   {"\xFF\x0A"sv, FIF_UNKNOWN},
};

// The format the first bytes name; absent when they name none we know.
std::optional<FREE_IMAGE_FORMAT> formatByContent(const std::string& path) {
  // Must hold the longest signature, now the ten bytes of "#?RADIANCE"; a longer one than this
  // buffer could never match.
  char head[16] = {};
  std::ifstream file(path, std::ios::binary);
  file.read(head, sizeof head);
  // A file that is short or cannot be opened gives fewer bytes or none. It then matches no longer
  // signature, and the suffix decides.
  const std::string_view read(head, std::size_t(file.gcount()));
  // No signature is the beginning of another, so their order does not matter; a new one that
  // breaks this must stand after the longer one.
  for (const Signature& signature : kSignatures)
    if (read.substr(0, signature.bytes.size()) == signature.bytes) return signature.format;
  return std::nullopt;
}

// The format a suffix names among those read here.
FREE_IMAGE_FORMAT formatBySuffix(const std::string& path) {
  const std::string suffix = lowerSuffix(path);
  if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe" || suffix == "jif" || suffix == "jfif") return FIF_JPEG;
  if (suffix == "png") return FIF_PNG;
  if (suffix == "tif" || suffix == "tiff") return FIF_TIFF;
  if (suffix == "bmp" || suffix == "dib") return FIF_BMP;
  if (suffix == "gif") return FIF_GIF;
  if (suffix == "hdr") return FIF_HDR;
  if (suffix == "exr") return FIF_EXR;
  return FIF_UNKNOWN;
}

}  // namespace

std::string lowerSuffix(const std::string& path) {
  // Takes the last suffix only: "a.tar.GZ" ends up as "gz", and a name such as ".jpg" has none.
  std::string suffix = std::filesystem::path(path).extension().string();
  if (!suffix.empty()) suffix.erase(0, 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return suffix;
}

bool isCameraRawPath(const std::string& path) {
  const std::string suffix = lowerSuffix(path);
  return std::find(kCameraRawSuffixes.begin(), kCameraRawSuffixes.end(), suffix) != kCameraRawSuffixes.end();
}

FREE_IMAGE_FORMAT inputFormat(const std::string& path) {
  // A signature listed as FIF_UNKNOWN is still a found value, so value_or does not turn to the
  // suffix: a RIFF file named x.jpg is refused.
  const FREE_IMAGE_FORMAT format = formatByContent(path).value_or(formatBySuffix(path));
  return isReadFormat(format) ? format : FIF_UNKNOWN;
}

FREE_IMAGE_FORMAT outputFormat(const std::string& path) {
  // Narrower than the suffixes for reading: jif, jfif, dib and gif can be read but not written.
  const std::string suffix = lowerSuffix(path);
  if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe") return FIF_JPEG;
  if (suffix == "bmp") return FIF_BMP;
  if (suffix == "png") return FIF_PNG;
  if (suffix == "tif" || suffix == "tiff") return FIF_TIFF;
  if (suffix == "hdr") return FIF_HDR;
  if (suffix == "exr") return FIF_EXR;
  return FIF_UNKNOWN;
}

}  // namespace Zal::io::detail
