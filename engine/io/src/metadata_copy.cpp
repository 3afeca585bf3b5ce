#include "metadata_copy.h"

#include "exif_block.h"
#include "freeimage_support.h"
#include "image_format.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "tiff_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Zal::io::detail {

namespace {

// The source's metadata, read by our own readers: FreeImage sees none of the source's bytes.
struct SourceMetadata {
  std::vector<std::uint8_t> exif;  // a raw EXIF block
  std::string xmp;
};

std::optional<SourceMetadata> readSource(const std::string& path) {
  if (!checkInputFile(path).ok() || isCameraRawPath(path)) return std::nullopt;
  const FREE_IMAGE_FORMAT format = inputFormat(path);
  MessageCapture ignored;  // a source without readable metadata leaves the output without
  if (format == FIF_JPEG) {
    JpegRequest request;
    request.pixels = false;
    JpegContents contents;
    if (!readJpeg(path, request, contents)) return std::nullopt;
    return SourceMetadata{std::move(contents.exif), std::move(contents.xmp)};
  }
  if (format == FIF_TIFF) return SourceMetadata{{}, readTiffMetadata(path).xmp};
  return std::nullopt;
}

// Sets every orientation of the XMP packet upright, written as an attribute (tiff:Orientation="6")
// or as an element (<tiff:Orientation>6</tiff:Orientation>).
void setXmpUpright(std::string& xmp) {
  static constexpr std::string_view kName = "tiff:Orientation";
  for (std::size_t at = xmp.find(kName); at != std::string::npos; at = xmp.find(kName, at + 1)) {
    if (at > 0 && xmp[at - 1] == '/') continue;  // an element's end
    std::size_t value = xmp.find_first_not_of(" \t\r\n", at + kName.size());
    if (value == std::string::npos) return;
    if (xmp[value] == '=') value = xmp.find_first_of("\"'", value);
    else if (xmp[value] != '>') continue;
    if (value == std::string::npos) return;
    ++value;
    const std::size_t end = xmp.find_first_of("\"'<", value);
    if (end == std::string::npos) return;
    xmp.replace(value, end - value, "1");
  }
}

bool attach(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, const char* key, FREE_IMAGE_MDTYPE type, const void* value,
            std::size_t length) {
  FITAG* tag = FreeImage_CreateTag();
  if (!tag) return false;
  const bool set = FreeImage_SetTagKey(tag, key) && FreeImage_SetTagType(tag, type) &&
                   FreeImage_SetTagCount(tag, DWORD(length)) && FreeImage_SetTagLength(tag, DWORD(length)) &&
                   FreeImage_SetTagValue(tag, value) && FreeImage_SetMetadata(model, bitmap, key, tag);
  FreeImage_DeleteTag(tag);
  return set;
}

}  // namespace

bool copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath) {
  if (format != FIF_JPEG && format != FIF_TIFF) return false;
  std::optional<SourceMetadata> source = readSource(sourcePath);
  if (!source) return false;
  // The JPEG encoder writes EXIF from the raw block; FreeImage's TIFF encoder writes no EXIF.
  std::vector<std::uint8_t>& exif = source->exif;
  if (format == FIF_JPEG && !exif.empty()) {
    // The pixels were turned upright when decoded. A block that might still tell a reader to turn
    // them (damaged, or with an orientation that cannot be set to 1) is left out.
    resetOrientationInExifBlock(exif.data(), exif.size());
    if (exifBlockIsUpright(exif.data(), exif.size()))
      attach(bitmap, FIMD_EXIF_RAW, "ExifRaw", FIDT_BYTE, exif.data(), exif.size());
  }
  // The XMP packet may carry the orientation too, for readers that take it from there.
  setXmpUpright(source->xmp);
  if (!source->xmp.empty())
    attach(bitmap, FIMD_XMP, "XMLPacket", FIDT_ASCII, source->xmp.c_str(), source->xmp.size());
  return true;
}

}  // namespace Zal::io::detail
