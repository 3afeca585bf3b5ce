#include "metadata_copy.h"

#include "exif_block.h"
#include "freeimage_support.h"
#include "image_format.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "png_xmp.h"
#include "raw_metadata.h"
#include "tiff_reader.h"
#include "xmp_orientation.h"

#include <optional>

namespace Zal::io::detail {

namespace {

// The source's metadata, read by our own readers: FreeImage sees none of the source's bytes.
struct SourceMetadata {
  std::vector<std::uint8_t> exif;  // a raw EXIF block
  std::string xmp;
  std::vector<std::uint8_t> iptc;
  bool turned = false;  // decoding turned the pixels by the EXIF orientation
};

// JPEG pictures are turned upright by their EXIF orientation as they are decoded.
SourceMetadata turnedBy(std::vector<std::uint8_t> exif, std::string xmp, std::vector<std::uint8_t> iptc) {
  const bool turned = readExifBlock(exif.data(), exif.size()).orientation != 1;
  return {std::move(exif), std::move(xmp), std::move(iptc), turned};
}

std::optional<SourceMetadata> readSource(const std::string& path) {
  if (!checkInputFile(path).ok()) return std::nullopt;
  if (isCameraRawPath(path)) {
    // The raw converter always turns its pictures upright, by an orientation it may take from the
    // maker's own notes rather than IFD0.
    CameraRawMetadata raw = readCameraRawMetadata(path);
    return SourceMetadata{std::move(raw.exif), std::move(raw.xmp), std::move(raw.iptc), true};
  }
  MessageCapture ignored;  // a source without readable metadata leaves the output without
  switch (inputFormat(path)) {
    case FIF_JPEG: {
      JpegRequest request;
      request.pixels = false;
      request.iptc = true;
      JpegContents contents;
      if (!readJpeg(path, request, contents)) return std::nullopt;
      return turnedBy(std::move(contents.exif), std::move(contents.xmp), std::move(contents.iptc));
    }
    case FIF_TIFF: {
      TiffMetadata tiff = readTiffMetadata(path);
      return SourceMetadata{{}, std::move(tiff.xmp), std::move(tiff.iptc)};
    }
    case FIF_PNG: return SourceMetadata{{}, readPngXmp(path), {}};
    default: return std::nullopt;
  }
}

// The largest XMP packet one JPEG APP1 segment carries: 65535 bytes, less the two of the length and
// the 29 of the namespace "http://ns.adobe.com/xap/1.0/" with its zero byte.
constexpr std::size_t kJpegXmpLimit = 65535 - 2 - 29;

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

std::vector<std::uint8_t> copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath) {
  if (format != FIF_JPEG && format != FIF_TIFF && format != FIF_PNG) return {};
  std::optional<SourceMetadata> source = readSource(sourcePath);
  if (!source) return {};
  // The JPEG encoder writes EXIF from the raw block; FreeImage's TIFF and PNG encoders write none.
  std::vector<std::uint8_t>& exif = source->exif;
  if (format == FIF_JPEG && !exif.empty()) {
    // A block that might still tell a reader to turn the pixels (its IFD0 unreadable, or an
    // orientation that cannot be set to 1) is left out.
    resetOrientationInExifBlock(exif.data(), exif.size());
    if (exifBlockIsUpright(exif.data(), exif.size()))
      attach(bitmap, FIMD_EXIF_RAW, "ExifRaw", FIDT_BYTE, exif.data(), exif.size());
  }
  // The XMP packet may carry the orientation too, for readers that take it from there.
  std::string& xmp = source->xmp;
  if (source->turned && !xmp.empty()) xmp = uprightXmp(xmp).value_or(std::string());
  // FreeImage would cut a larger packet into several plain XMP segments, which readers take as the
  // first: cut. The limit holds for the packet as written.
  if (format == FIF_JPEG && xmp.size() > kJpegXmpLimit) xmp.clear();
  if (!xmp.empty()) attach(bitmap, FIMD_XMP, "XMLPacket", FIDT_ASCII, xmp.c_str(), xmp.size());
  if (format == FIF_PNG) return {};
  return std::move(source->iptc);
}

}  // namespace Zal::io::detail
