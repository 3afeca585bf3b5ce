#include "file_decoder.h"

#include "bmp_reader.h"
#include "exif_block.h"
#include "exr_reader.h"
#include "freeimage_support.h"
#include "gif_reader.h"
#include "image_format.h"
#include "image_header.h"
#include "input_file.h"
#include "jpeg_pixels.h"
#include "orientation.h"
#include "png_reader.h"
#include "radiance_reader.h"
#include "raw_decoder.h"
#include "tiff_reader.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <utility>

namespace Zal::io::detail {

namespace {

DecodeResult failure(int code, std::string message) { return {{code, std::move(message)}, {}}; }

DecodeResult cancellation() { return {cancelledStatus(), {}}; }

// What a format's reader gives: the stored pixels, and from the metadata the orientation and the
// shooting data.
struct Picture {
  cv::Mat pixels;
  cv::Size storedSize;  // before a reduction while decoding
  int orientation = 1;
  ExifInfo exif;
};

Picture readJpegPicture(const std::string& path, const DecodeOptions& options) {
  JpegRequest request;
  request.cancel = options.cancel;
  if (options.iconMode()) request.iconSide = std::min(std::max(options.iconWidth, options.iconHeight), 0xFFFF);
  JpegContents contents;
  if (!readJpeg(path, request, contents)) return {};
  const ExifValues exif = readExifBlock(contents.exif.data(), contents.exif.size());
  return {std::move(contents.image), contents.storedSize, exif.orientation, exif.info};
}

// TIFF pictures are shown as stored, whatever their orientation tag says.
Picture readTiffPicture(const std::string& path, const DecodeOptions& options) {
  cv::Mat pixels = decodeTiffPixels(path, options.cancel);
  if (pixels.empty()) return {};
  const cv::Size size = pixels.size();
  return {std::move(pixels), size, 1, readTiffMetadata(path).exif};
}

Picture readPicture(const std::string& path, FREE_IMAGE_FORMAT format, const DecodeOptions& options) {
  if (format == FIF_JPEG) return readJpegPicture(path, options);
  if (format == FIF_TIFF) return readTiffPicture(path, options);
  cv::Mat pixels;
  switch (format) {
    case FIF_PNG: pixels = decodePng(path, options.cancel); break;
    case FIF_BMP: pixels = decodeBmp(path); break;
    case FIF_GIF: pixels = decodeGif(path, options.cancel); break;
    case FIF_HDR: pixels = decodeRadiance(path, options.cancel); break;
    case FIF_EXR: pixels = decodeExr(path, options.cancel); break;
    default: break;
  }
  const cv::Size size = pixels.size();
  return {std::move(pixels), size, 1, {}};
}

// Each format through a reader that checks what it reads, after the declared size was checked
// against the limit: FreeImage reads none of these files.
DecodeResult decodePicture(const std::string& path, const DecodeOptions& options) {
  const FREE_IMAGE_FORMAT format = inputFormat(path);
  if (format == FIF_UNKNOWN)
    return failure(kUnsupportedFormat, quoted(path) + " is not an image of a supported kind "
                                                      "(JPEG, BMP, GIF, PNG, TIFF, HDR, EXR or camera raw).");
  if (IoStatus header = checkDeclaredPicture(path, format, options.maxPixels); !header.ok())
    return {std::move(header), {}};
  MessageCapture messages;
  Picture picture = readPicture(path, format, options);
  // A cancel cuts the file short, which the decoder then reports.
  if (isCancelled(options)) return cancellation();
  // Decoders fill missing or corrupt data with grey or black and only warn.
  if (messages.reportsDamage())
    return failure(kDecodeFailed, "Image file " + quoted(path) + " is truncated or damaged: " + messages.text());
  if (picture.pixels.empty())
    return failure(kDecodeFailed, "Image file " + quoted(path) + " cannot be decoded: " +
                                      (messages.text().empty() ? "the decoder gave no image." : messages.text()));
  DecodedImage decoded;
  decoded.image = std::move(picture.pixels);
  decoded.originalSize = picture.storedSize;
  if (orientationSwapsAxes(picture.orientation)) std::swap(decoded.originalSize.width, decoded.originalSize.height);
  decoded.exif = picture.exif;
  applyOrientation(decoded.image, picture.orientation);
  return {{}, std::move(decoded)};
}

std::chrono::milliseconds rawTimeLimit(const std::string& path, const DecodeOptions& options) {
  using std::chrono::seconds;
  if (options.rawTimeLimitSeconds > 0) return seconds(options.rawTimeLimitSeconds);
  std::error_code error;
  const std::uintmax_t megabytes = std::filesystem::file_size(path, error) >> 20;
  return seconds(60 + 2 * (error ? 0 : std::min<std::uintmax_t>(megabytes, 10'000)));
}

// The converter turns raw pixels upright itself and reads the shooting data.
DecodeResult decodeRaw(const std::string& path, const DecodeOptions& options) {
  DecodedImage decoded;
  std::string error;
  decoded.image = decodeCameraRaw(path, options.iconMode(), rawTimeLimit(path, options), options.cancel, error);
  if (isCancelled(options)) return cancellation();
  if (decoded.image.empty())
    return failure(kDecodeFailed, "Camera raw file " + quoted(path) + " cannot be decoded: " + error + ".");
  decoded.originalSize = decoded.image.size();
  decoded.exif = readCameraRawExif(path, options.cancel);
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
    DecodeResult result = isCameraRawPath(path) ? decodeRaw(path, options) : decodePicture(path, options);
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
