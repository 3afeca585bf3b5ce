/*
 * Saves a picture with another file's metadata and reads that metadata back from the new file. The
 * suffix picks the reader, and fields a format does not fill here stay empty.
 */
#include "saved_metadata.h"

#include "jpeg_pixels.h"
#include "png_metadata.h"
#include "tiff_reader.h"
#include "zal/io/image_encoder.h"

#include <gtest/gtest.h>

namespace zal_io_test {

SavedMetadata readSavedMetadata(const std::string& path) {
  const std::string suffix = path.substr(path.rfind('.') + 1);
  if (suffix == "png") {
    Zal::io::detail::PngMetadata png = Zal::io::detail::readPngMetadata(path);
    return {{}, std::move(png.xmp), {}, std::move(png.comment)};
  }
  if (suffix == "tif") {
    Zal::io::detail::TiffMetadata tiff = Zal::io::detail::readTiffMetadata(path);
    return {{}, std::move(tiff.xmp), std::move(tiff.iptc)};
  }
  // Any suffix other than exactly png or tif, so also tiff or PNG, is read as JPEG. Only metadata
  // is wanted, so the pixels are switched off while IPTC and the comment are asked for.
  Zal::io::detail::JpegRequest request;
  request.pixels = false;
  request.iptc = true;
  request.comment = true;
  Zal::io::detail::JpegContents jpeg;
  EXPECT_TRUE(Zal::io::detail::readJpeg(path, request, jpeg)) << path;
  return {std::move(jpeg.exif), std::move(jpeg.xmp), std::move(jpeg.iptc), std::move(jpeg.comment)};
}

SavedMetadata saveWithMetadata(const ScratchFolder& folder, const std::string& source, const cv::Mat& shown,
                               const std::string& name) {
  Zal::io::SaveOptions options;
  options.metadataSource = source;
  const Zal::io::IoStatus status = Zal::io::saveImageFile(folder.file(name), shown, options);
  EXPECT_TRUE(status.ok()) << name << ": " << status.message;
  return readSavedMetadata(folder.file(name));
}

}  // namespace zal_io_test
