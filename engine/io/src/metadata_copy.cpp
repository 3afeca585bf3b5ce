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

// The largest XMP packet one JPEG APP1 segment carries: 65535 bytes, less the two of the length and
// the 29 of the namespace "http://ns.adobe.com/xap/1.0/" with its zero byte.
constexpr std::size_t kJpegXmpLimit = 65535 - 2 - 29;

// Sets every orientation of the XMP packet upright, written as an attribute (tiff:Orientation="6")
// or as an element (<tiff:Orientation>6</tiff:Orientation>). One pass that never goes back: an
// attribute's value follows "=", white space and a quote, and ends at the same quote (or a "<");
// an element's follows ">" and ends at "<"; anything else is no orientation. A value without its
// end leaves the rest of the packet as it is.
void setXmpUpright(std::string& xmp) {
  static constexpr std::string_view kName = "tiff:Orientation", kSpace = " \t\r\n";
  const std::string_view packet = xmp;
  std::string upright;
  std::size_t copied = 0;  // the packet before this is in `upright`
  // `at` only moves forward: past the name, then past what was read after it.
  for (std::size_t at = packet.find(kName); at != std::string_view::npos; at = packet.find(kName, at)) {
    const bool elementEnd = at > 0 && packet[at - 1] == '/';
    at = packet.find_first_not_of(kSpace, at + kName.size());
    if (at == std::string_view::npos) break;
    if (elementEnd) continue;
    std::string_view ends = "<";
    if (packet[at] == '=') {
      at = packet.find_first_not_of(kSpace, at + 1);
      if (at == std::string_view::npos) break;
      if (packet[at] != '"' && packet[at] != '\'') continue;  // no value: it may be the next name
      ends = packet[at] == '"' ? "\"<" : "'<";
    } else if (packet[at] != '>') {
      continue;
    }
    const std::size_t value = at + 1;
    at = packet.find_first_of(ends, value);
    if (at == std::string_view::npos) break;  // a value without its end: the rest as it is
    if (upright.empty()) upright.reserve(packet.size());
    upright.append(packet, copied, value - copied).append(1, '1');
    copied = at;
  }
  if (copied == 0) return;  // nothing rewritten
  upright.append(packet, copied);
  xmp = std::move(upright);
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
  // FreeImage would cut a larger packet into several plain XMP segments, which readers take as the first: cut.
  if (format == FIF_JPEG && source->xmp.size() > kJpegXmpLimit) source->xmp.clear();
  // The XMP packet may carry the orientation too, for readers that take it from there.
  setXmpUpright(source->xmp);
  if (!source->xmp.empty())
    attach(bitmap, FIMD_XMP, "XMLPacket", FIDT_ASCII, source->xmp.c_str(), source->xmp.size());
  return true;
}

}  // namespace Zal::io::detail
