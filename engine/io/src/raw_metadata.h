#pragma once
// A camera raw file's own metadata, read by our own walk over the TIFF structure that most raw
// formats are built on (DNG, CR2, NEF, ARW, PEF, ORF, RW2 and others); the converter reads only
// the pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace Zal::io::detail {

struct CameraRawMetadata {
  // A raw EXIF block as JPEG files carry it ("Exif", two zero bytes, a TIFF structure), built of
  // what IFD0 says of the photograph (description, camera, orientation, software, date, artist,
  // copyright) and of the Exif and GPS IFDs (exposure, lens, place), without the maker's notes,
  // whose offsets hold only inside the raw file. At most one JPEG segment: where the values would
  // not fit, the largest are left out.
  std::vector<std::uint8_t> exif;
  std::string xmp;                 // IFD0's XMP packet
  std::vector<std::uint8_t> iptc;  // IFD0's IPTC data, when it is whole datasets
};

// Each part is empty where the file holds none, is not built on TIFF, or where it lies outside
// the file. Reads IFD0 and the Exif and GPS IFDs it points to, once each, and values up to a
// size limit (8 MB for the XMP and IPTC data, as for a PNG chunk).
CameraRawMetadata readCameraRawMetadata(const std::string& path);

}  // namespace Zal::io::detail
