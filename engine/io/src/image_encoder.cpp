/*
 * Saves a 3-channel image under a name whose suffix picks the format. The arguments are checked
 * first; then the pixels are converted to the depth the format stores and put into a FreeImage
 * bitmap, which gets its colour profile, metadata and resolution before it is encoded. The encoder
 * writes to the stream of an AtomicFileWriter, committed only once encoding has succeeded.
 * Failures come back as an IoStatus with a text, and so do standard exceptions.
 */
#include "zal/io/image_encoder.h"

#include "atomic_file_writer.h"
#include "freeimage_support.h"
#include "icc_profile.h"
#include "image_format.h"
#include "input_file.h"
#include "iptc_output.h"
#include "metadata_copy.h"
#include "pixel_transfer.h"

#include <cfloat>
#include <cmath>
#include <exception>

namespace Zal::io {

namespace {

using namespace detail;

constexpr double kMetresPerInch = 0.0254;

bool isHdrFormat(FREE_IMAGE_FORMAT format) { return format == FIF_HDR || format == FIF_EXR; }
bool carriesProfile(FREE_IMAGE_FORMAT format) { return format == FIF_JPEG || format == FIF_PNG || format == FIF_TIFF; }

// The 16-bit option counts for TIFF alone: a 16-bit image saved as PNG is still reduced to 8 bits.
int sampleDepth(FREE_IMAGE_FORMAT format, bool tiff16) {
  if (isHdrFormat(format)) return CV_32F;
  return format == FIF_TIFF && tiff16 ? CV_16U : CV_8U;
}

// Any number but 0, 1 and 2, negative ones included, falls back to FreeImage's default quality.
int jpegQuality(int quality) {
  switch (quality) {
    case 0: return JPEG_QUALITYNORMAL;
    case 1: return JPEG_QUALITYGOOD;
    case 2: return JPEG_QUALITYSUPERB;
    default: return JPEG_DEFAULT;
  }
}

int saveFlags(FREE_IMAGE_FORMAT format, int quality) {
  if (format == FIF_JPEG) return jpegQuality(quality);
  // Full floats: half floats would turn radiances above 65504 into infinity.
  if (format == FIF_EXR) return EXR_FLOAT | EXR_ZIP;
  return 0;
}

// Radiance and OpenEXR files hold non-negative finite radiances; NaN or infinity would corrupt the
// shared-exponent encoding. NaN and negative values become black, infinite ones as bright as the
// brightest finite sample.
cv::Mat finiteRadiance(const cv::Mat& image) {
  // Negative infinity becomes 0 here too, so once the NaNs are patched, positive infinity is the
  // one non-finite value left.
  cv::Mat radiance = cv::max(convertDepth(image, CV_32F), 0.0);
  cv::patchNaNs(radiance, 0.0);
  // A one-channel view of the same memory: the mask and the maximum then work on single samples,
  // and setTo below changes `radiance` itself.
  cv::Mat samples = radiance.reshape(1);
  const cv::Mat finite = samples <= FLT_MAX;
  double brightest = 0.0;
  // The mask keeps infinity out of the maximum: samples 0.5, 3 and infinity give 3, and the
  // infinite one becomes 3.
  cv::minMaxLoc(samples, nullptr, &brightest, nullptr, nullptr, finite);
  samples.setTo(brightest, ~finite);
  return radiance;
}

bool isSupportedImage(const cv::Mat& image) {
  const int depth = image.depth();
  return !image.empty() && image.channels() == 3 && (depth == CV_8U || depth == CV_16U || depth == CV_32F);
}

}  // namespace

// Judged by the suffix alone; the file need not exist.
bool holdsRadiance(const std::string& path) { return isHdrFormat(outputFormat(path)); }

IoStatus saveImageFile(const std::string& path, const cv::Mat& image, const SaveOptions& options) {
  try {
    if (path.empty()) return {kInvalidArgument, "No file name was given for saving."};
    if (!isSupportedImage(image))
      return {kInvalidArgument, "The image for " + quoted(path) + " is empty or not a 3-channel 8-bit, 16-bit or float image."};
    const FREE_IMAGE_FORMAT format = outputFormat(path);
    if (format == FIF_UNKNOWN)
      return {kUnsupportedFormat, quoted(path) + " does not end in a suffix that can be written "
                                                "(jpg, jpeg, jpe, bmp, png, tif, tiff, hdr, exr)."};

    const int depth = sampleDepth(format, options.tiff16);
    const PixelBitmap bitmap = bitmapFromMat(isHdrFormat(format) ? finiteRadiance(image) : image, depth);
    if (!bitmap.get()) return {kWriteFailed, "Image file " + quoted(path) + " cannot be written: not enough memory."};
    std::string note;
    if (carriesProfile(format)) {
      auto profile = readProfile(options.profileFolder, options.colorSpace);
      // FreeImage keeps its own copy of the profile, so the buffer may go before the bitmap is
      // encoded.
      if (profile) FreeImage_CreateICCProfile(bitmap.get(), profile->data(), long(profile->size()));
      else note = std::string("The colour profile ") + profileFileName(options.colorSpace) + " was not found; " +
                  quoted(path) + " was written without one.";
    }
    // The IPTC bytes are kept beside the bitmap, because encodeWithIptc puts them into the file
    // itself.
    const std::vector<std::uint8_t> iptc =
        options.metadataSource.empty() ? std::vector<std::uint8_t>() : copyMetadata(bitmap.get(), format, options.metadataSource);
    if (options.dotsPerInch > 0) {
      // FreeImage takes whole dots per metre: 300 dots per inch are 300 / 0.0254 = 11811.02,
      // rounded to 11811.
      const auto dotsPerMetre = unsigned(std::lround(options.dotsPerInch / kMetresPerInch));
      FreeImage_SetDotsPerMeterX(bitmap.get(), dotsPerMetre);
      FreeImage_SetDotsPerMeterY(bitmap.get(), dotsPerMetre);
    }

    AtomicFileWriter writer(path);
    if (IoStatus opened = writer.open(); !opened.ok()) return opened;
    // Must exist before the encoder runs, so that its messages can go into the error text.
    MessageCapture messages;
    if (!encodeWithIptc(format, bitmap.get(), saveFlags(format, options.quality), writer.stream(), iptc))
      return {kWriteFailed, "Image file " + quoted(path) + " cannot be written: " +
                                (messages.text().empty() ? "the encoder failed." : messages.text())};
    if (IoStatus committed = writer.commit(); !committed.ok()) return committed;
    // The text can be non-empty although the save succeeded: it then tells of the missing colour
    // profile.
    return {kOk, note};
  } catch (const std::exception& error) {
    return {kWriteFailed, "Image file " + quoted(path) + " cannot be written: " + error.what()};
  }
}

}  // namespace Zal::io
