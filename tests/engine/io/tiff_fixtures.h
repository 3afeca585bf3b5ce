#pragma once
// TIFF files written with libtiff in a chosen layout: strips or tiles, interleaved samples or one
// plane per sample, any compression.
#include <opencv2/core.hpp>

#include <string>

namespace zal_io_test {

struct TiffStorage {
  int compression;      // libtiff's COMPRESSION_ code
  int photometric;      // of the file; JPEG colour is stored as YCbCr
  int tile;             // side of square tiles; 0: strips
  bool separate;        // one plane per sample instead of interleaved samples
  int orientation = 1;  // the orientation tag, 1 to 8
  int stripRows = 8;    // rows of a strip; 0: the whole picture (each plane) in one strip
  std::string xmp;      // the XMP packet (tag 700); empty: none
  std::string iptc;     // the IPTC data (tag 33723); empty: none
};

// Writes `samples` (grey, RGB or RGBA with unassociated alpha, or the four inks of separated
// colour; 8- or 16-bit integers or 32-bit floats) as the file's only picture. Fails the running test when libtiff refuses a part.
void writeTiff(const std::string& path, const cv::Mat& samples, const TiffStorage& storage);

}  // namespace zal_io_test
