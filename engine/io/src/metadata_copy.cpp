#include "metadata_copy.h"

#include "exif_orientation_reset.h"
#include "freeimage_support.h"
#include "image_format.h"
#include "input_file.h"

#include <span>

namespace Zal::io::detail {

namespace {

// The JPEG encoder writes EXIF from the raw block; FreeImage's TIFF encoder writes no EXIF at all,
// only IPTC and XMP.
std::span<const FREE_IMAGE_MDMODEL> writtenModels(FREE_IMAGE_FORMAT format) {
  static constexpr FREE_IMAGE_MDMODEL jpeg[] = {FIMD_EXIF_RAW, FIMD_IPTC, FIMD_XMP};
  static constexpr FREE_IMAGE_MDMODEL tiff[] = {FIMD_IPTC, FIMD_XMP};
  if (format == FIF_JPEG) return jpeg;
  if (format == FIF_TIFF) return tiff;
  return {};
}

void copyModel(FIBITMAP* to, FIBITMAP* from, FREE_IMAGE_MDMODEL model) {
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(model, from, &tag);
  if (!search) return;
  do {
    FreeImage_SetMetadata(model, to, FreeImage_GetTagKey(tag), tag);
  } while (FreeImage_FindNextMetadata(search, &tag));
  FreeImage_FindCloseMetadata(search);
}

}  // namespace

bool copyMetadata(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, const std::string& sourcePath) {
  if (writtenModels(format).empty() || !checkInputFile(sourcePath).ok()) return false;
  const FREE_IMAGE_FORMAT sourceFormat = isCameraRawPath(sourcePath) ? FIF_RAW : inputFormat(sourcePath);
  if (sourceFormat == FIF_UNKNOWN) return false;
  MessageCapture ignored;  // a source without readable metadata leaves the output without
  const BitmapPtr source(FreeImage_Load(sourceFormat, sourcePath.c_str(), FIF_LOAD_NOPIXELS));
  if (!source) return false;
  for (const FREE_IMAGE_MDMODEL model : writtenModels(format)) copyModel(bitmap, source.get(), model);
  resetExifOrientation(bitmap);
  return true;
}

}  // namespace Zal::io::detail
