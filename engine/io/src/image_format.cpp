#include "image_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace Zal::io::detail {

namespace {

constexpr std::array<std::string_view, 17> kCameraRawSuffixes{
    "crw", "cr2", "nef", "nrw", "arw", "srf", "sr2", "pef", "orf",
    "rw2", "raw", "raf", "dng", "mef", "rwl", "kdc", "fff"};

// Only these decoders are ever run on outside files.
constexpr std::array<FREE_IMAGE_FORMAT, 7> kReadFormats{FIF_JPEG, FIF_BMP, FIF_GIF, FIF_PNG,
                                                        FIF_TIFF, FIF_HDR, FIF_EXR};

bool isReadFormat(FREE_IMAGE_FORMAT format) {
  return std::find(kReadFormats.begin(), kReadFormats.end(), format) != kReadFormats.end();
}

}  // namespace

std::string lowerSuffix(const std::string& path) {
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
  const FREE_IMAGE_FORMAT byContent = FreeImage_GetFileType(path.c_str(), 0);
  if (byContent != FIF_UNKNOWN) return isReadFormat(byContent) ? byContent : FIF_UNKNOWN;
  const FREE_IMAGE_FORMAT bySuffix = FreeImage_GetFIFFromFilename(path.c_str());
  return isReadFormat(bySuffix) ? bySuffix : FIF_UNKNOWN;
}

FREE_IMAGE_FORMAT outputFormat(const std::string& path) {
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
