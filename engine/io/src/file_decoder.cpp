#include "file_decoder.h"

#include "exif_reader.h"
#include "freeimage_support.h"
#include "image_format.h"
#include "image_header.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "orientation.h"
#include "pixel_transfer.h"
#include "raw_decoder.h"
#include "tiff_reader.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>

namespace Zal::io::detail {

namespace {

DecodeResult failure(int code, std::string message) { return {{code, std::move(message)}, {}}; }

DecodeResult cancellation() { return {cancelledStatus(), {}}; }

// FreeImage's JPEG decoder scales down by 2, 4 or 8 while decoding, as far as the larger side
// stays at least the size asked in the flags' upper 16 bits.
int jpegLoadFlags(const DecodeOptions& options) {
  if (!options.iconMode()) return JPEG_ACCURATE;
  const int longest = std::min(std::max(options.iconWidth, options.iconHeight), 0xFFFF);
  return longest << 16;
}

// Size of the stored picture before any reduction while decoding.
cv::Size storedSize(FIBITMAP* bitmap) {
  const auto width = tagNumber(FIMD_COMMENTS, bitmap, "OriginalJPEGWidth");
  const auto height = tagNumber(FIMD_COMMENTS, bitmap, "OriginalJPEGHeight");
  if (width && height && *width > 0 && *height > 0) return {int(*width), int(*height)};
  return {int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))};
}

// Read through a stream that a cancel ends, so that a large picture stops decoding soon after.
// `pixels` false reads only the header and the metadata.
BitmapPtr loadBitmap(const std::string& path, FREE_IMAGE_FORMAT format, const DecodeOptions& options, bool pixels) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return nullptr;
  CancellableInput input{file.get(), options.cancel};
  FreeImageIO io = cancellableInputCallbacks();
  const int flags = (format == FIF_JPEG ? jpegLoadFlags(options) : 0) | (pixels ? 0 : FIF_LOAD_NOPIXELS);
  return BitmapPtr(FreeImage_LoadFromHandle(format, &io, &input, flags));
}

// A full-size JPEG and a TIFF of the usual layouts go straight into the engine's image, with
// FreeImage reading only the metadata; any other picture, and a file the direct way does not
// take, is FreeImage's bitmap copied over. The direct ways stop within a batch of rows on a cancel.
struct LoadedPicture {
  cv::Mat pixels;
  BitmapPtr bitmap;  // without pixels when `pixels` holds them
};

LoadedPicture loadPicture(const std::string& path, FREE_IMAGE_FORMAT format, const DecodeOptions& options) {
  LoadedPicture loaded;
  if (format == FIF_JPEG && !options.iconMode()) loaded.pixels = decodeJpegPixels(path, options.cancel);
  if (format == FIF_TIFF) loaded.pixels = decodeTiffPixels(path, options.cancel);
  if (!loaded.pixels.empty()) loaded.bitmap = loadBitmap(path, format, options, false);
  if (loaded.pixels.empty() && !isCancelled(options)) loaded.bitmap = loadBitmap(path, format, options, true);
  return loaded;
}

DecodeResult decodeWithFreeImage(const std::string& path, const DecodeOptions& options) {
  const FREE_IMAGE_FORMAT format = inputFormat(path);
  if (format == FIF_UNKNOWN)
    return failure(kUnsupportedFormat, quoted(path) + " is not an image of a supported kind "
                                                      "(JPEG, BMP, GIF, PNG, TIFF, HDR, EXR or camera raw).");
  if (IoStatus header = checkDeclaredPicture(path, format, options.maxPixels); !header.ok())
    return {std::move(header), {}};
  MessageCapture messages;
  LoadedPicture loaded = loadPicture(path, format, options);
  BitmapPtr& bitmap = loaded.bitmap;
  // A cancel cuts the file short, which the decoder then reports.
  if (isCancelled(options)) return cancellation();
  // Decoders fill missing or corrupt data with grey or black and only warn.
  if (messages.reportsDamage())
    return failure(kDecodeFailed, "Image file " + quoted(path) + " is truncated or damaged: " + messages.text());
  // FreeImage refuses even the header of some TIFF layouts our reader takes (planes stored in
  // tiles): such a picture comes without EXIF, and unturned as FreeImage leaves every TIFF.
  const bool withoutMetadata = !bitmap && !loaded.pixels.empty() && format == FIF_TIFF;
  if (!bitmap && !withoutMetadata)
    return failure(kDecodeFailed, "Image file " + quoted(path) + " cannot be decoded: " +
                                      (messages.text().empty() ? "the decoder gave no image." : messages.text()));

  DecodedImage decoded;
  decoded.image = loaded.pixels.empty() ? matFromBitmap(bitmap.get()) : std::move(loaded.pixels);
  if (decoded.image.empty())
    return failure(kDecodeFailed, "Image file " + quoted(path) + " has a pixel format that is not supported.");
  const int orientation = bitmap ? readOrientation(bitmap.get()) : 1;
  decoded.originalSize = bitmap ? storedSize(bitmap.get()) : decoded.image.size();
  if (orientationSwapsAxes(orientation)) std::swap(decoded.originalSize.width, decoded.originalSize.height);
  if (bitmap) decoded.exif = readExif(bitmap.get());
  bitmap.reset();
  applyOrientation(decoded.image, orientation);
  return {{}, std::move(decoded)};
}

std::chrono::milliseconds rawTimeLimit(const std::string& path, const DecodeOptions& options) {
  using std::chrono::seconds;
  if (options.rawTimeLimitSeconds > 0) return seconds(options.rawTimeLimitSeconds);
  std::error_code error;
  const std::uintmax_t megabytes = std::filesystem::file_size(path, error) >> 20;
  return seconds(60 + 2 * (error ? 0 : std::min<std::uintmax_t>(megabytes, 10'000)));
}

// The converter turns raw pixels upright itself; FreeImage reads only the metadata.
DecodeResult decodeRaw(const std::string& path, const DecodeOptions& options) {
  DecodedImage decoded;
  std::string error;
  decoded.image = decodeCameraRaw(path, options.iconMode(), rawTimeLimit(path, options), options.cancel, error);
  if (isCancelled(options)) return cancellation();
  if (decoded.image.empty())
    return failure(kDecodeFailed, "Camera raw file " + quoted(path) + " cannot be decoded: " + error + ".");
  decoded.originalSize = decoded.image.size();
  MessageCapture ignored;  // a file without readable metadata is still a picture
  const BitmapPtr metadata(FreeImage_Load(FIF_RAW, path.c_str(), FIF_LOAD_NOPIXELS));
  if (metadata) decoded.exif = readExif(metadata.get());
  return {{}, std::move(decoded)};
}

}  // namespace

bool isCancelled(const DecodeOptions& options) { return options.cancel && options.cancel->load(); }

IoStatus cancelledStatus() { return {kCancelled, "Loading was cancelled."}; }

cv::Size fitWithin(cv::Size size, int width, int height) {
  const double scale = std::min(double(width) / size.width, double(height) / size.height);
  if (scale >= 1.0) return size;
  return {std::max(1, int(std::lround(size.width * scale))), std::max(1, int(std::lround(size.height * scale)))};
}

DecodeResult decodeFile(const std::string& path, const DecodeOptions& options) {
  try {
    if (isCancelled(options)) return cancellation();
    IoStatus check = checkInputFile(path);
    if (!check.ok()) return {std::move(check), {}};
    DecodeResult result = isCameraRawPath(path) ? decodeRaw(path, options) : decodeWithFreeImage(path, options);
    if (!result.status.ok()) return result;
    if (isCancelled(options)) return cancellation();
    cv::Mat& image = result.decoded.image;
    if (options.iconMode()) {
      // Fitted from the original size: a picture decoded at a reduced scale has its sides
      // rounded up, which would tilt the aspect of a small icon.
      const cv::Size icon = fitWithin(result.decoded.originalSize, options.iconWidth, options.iconHeight);
      if (icon != image.size()) cv::resize(image, image, icon, 0, 0, cv::INTER_AREA);
    }
    return result;
  } catch (const std::exception& error) {
    // Exhausted memory or a failing image operation: reported, never thrown to the engine.
    return failure(kDecodeFailed, "Image file " + quoted(path) + " cannot be decoded: " + error.what());
  }
}

}  // namespace Zal::io::detail
