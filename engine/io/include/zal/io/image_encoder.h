#pragma once
// Writing images: JPEG, BMP, PNG, TIFF (8 or 16 bits), Radiance HDR and OpenEXR, chosen by the
// file name's suffix (case-insensitive). An existing file is replaced only once the new one has
// been written completely.
#include "zal/io/color_space.h"
#include "zal/io/io_status.h"

#include <opencv2/core.hpp>

#include <string>

namespace Zal::io {

struct SaveOptions {
  // JPEG quality level: 0 normal, 1 good, 2 superb; any other value the encoder's default.
  int quality = 2;
  // Colour space of the pixels; its ICC profile is embedded in JPEG, PNG and TIFF files. Values
  // other than kAdobeRGB and kProPhoto mean sRGB.
  int colorSpace = kSRGB;
  // Folder holding "sRGB.icc", "AdobeRGB.icc" and "Prophoto.icc"; empty means the working folder.
  // A missing profile file leaves the image without a profile (reported in the status text).
  std::string profileFolder;
  // TIFF files with 16 bits per sample instead of 8.
  bool tiff16 = false;
  // A source photograph whose metadata is carried into the file: the EXIF of a JPEG or camera raw
  // file into JPEG, the IPTC data of a JPEG, TIFF or camera raw file into JPEG and TIFF, the XMP
  // packet of any of these or of a PNG into JPEG, TIFF and PNG. The orientations are set upright
  // where decoding turned the pixels (a JPEG or camera raw file with an EXIF orientation), and kept
  // otherwise. Empty for none; failing to read it is not an error.
  std::string metadataSource;
  // Resolution recorded in the file, in dots per inch; 0 leaves the encoder's default.
  int dotsPerInch = 0;
};

// Whether a file of that name is written as floating-point radiance (".hdr" or ".exr", any case).
bool holdsRadiance(const std::string& path);

// Writes a BGR image (8UC3, 16UC3 or 32FC3) to `path`. The depth is converted to what the format
// holds: 8-bit for JPEG, BMP, PNG and TIFF, 16-bit for 16-bit TIFF, float for HDR and EXR.
IoStatus saveImageFile(const std::string& path, const cv::Mat& image, const SaveOptions& options = {});

}  // namespace Zal::io
