#include "metadata_copy.h"

#include "exif_block.h"
#include "freeimage_support.h"
#include "image_format.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "png_metadata.h"
#include "png_support.h"
#include "raf_preview.h"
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
  std::string comment;
  bool turned = false;  // decoding turned the pixels by the EXIF orientation
};

// The metadata of the JPEG in `part` of the file; absent when libjpeg cannot read its header.
std::optional<SourceMetadata> jpegMetadata(const std::string& path, FilePart part = {0, UINT64_MAX}) {
  JpegRequest request;
  request.pixels = false;
  request.iptc = true;
  request.comment = true;
  request.offset = part.offset;
  request.length = part.length;
  JpegContents contents;
  if (!readJpeg(path, request, contents)) return std::nullopt;
  // JPEG pictures are turned upright by their EXIF orientation as they are decoded.
  const bool turned = readExifBlock(contents.exif.data(), contents.exif.size()).orientation != 1;
  return SourceMetadata{std::move(contents.exif), std::move(contents.xmp), std::move(contents.iptc),
                        std::move(contents.comment), turned};
}

std::optional<SourceMetadata> readSource(const std::string& path) {
  if (!checkInputFile(path).ok()) return std::nullopt;
  MessageCapture ignored;  // a source without readable metadata leaves the output without
  if (isCameraRawPath(path)) {
    // The raw converter always turns its pictures upright, by an orientation it may take from the
    // maker's own notes rather than IFD0. A RAF, not built on TIFF, has its metadata in its preview.
    if (const std::optional<FilePart> preview = rafPreview(path)) {
      std::optional<SourceMetadata> metadata = jpegMetadata(path, *preview);
      if (metadata) metadata->turned = true;
      return metadata;
    }
    CameraRawMetadata raw = readCameraRawMetadata(path);
    return SourceMetadata{std::move(raw.exif), std::move(raw.xmp), std::move(raw.iptc), {}, true};
  }
  switch (inputFormat(path)) {
    case FIF_JPEG: return jpegMetadata(path);
    case FIF_TIFF: {
      TiffMetadata tiff = readTiffMetadata(path);
      return SourceMetadata{{}, std::move(tiff.xmp), std::move(tiff.iptc), {}};
    }
    case FIF_PNG: {
      PngMetadata png = readPngMetadata(path);
      return SourceMetadata{{}, std::move(png.xmp), {}, std::move(png.comment)};
    }
    default: return std::nullopt;
  }
}

// The largest XMP packet one JPEG APP1 segment carries: 65535 bytes, less the two of the length and
// the 29 of the namespace "http://ns.adobe.com/xap/1.0/" with its zero byte.
constexpr std::size_t kJpegXmpLimit = 65535 - 2 - 29;
constexpr char kCommentKey[] = "Comment";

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
  // first: cut. The limit holds for the packet as written. FreeImage writes a PNG's as an iTXt
  // chunk, which must stay within what the PNG readers take.
  if (format == FIF_JPEG && xmp.size() > kJpegXmpLimit) xmp.clear();
  if (format == FIF_PNG && xmp.size() > pngTextLimit("XML:com.adobe.xmp")) xmp.clear();
  if (!xmp.empty()) attach(bitmap, FIMD_XMP, "XMLPacket", FIDT_ASCII, xmp.c_str(), xmp.size());
  // FreeImage writes it as a JPEG's comment segments and a PNG's iTXt chunk "Comment", each up to
  // its first zero byte; its TIFF encoder writes none. The PNG's limit holds for both.
  const std::string& comment = source->comment;
  if (format != FIF_TIFF && !comment.empty() && comment.size() <= pngTextLimit(kCommentKey))
    attach(bitmap, FIMD_COMMENTS, kCommentKey, FIDT_ASCII, comment.c_str(), comment.size());
  if (format == FIF_PNG) return {};
  return std::move(source->iptc);
}

}  // namespace Zal::io::detail
