/*
 * Writes a matrix of samples as a TIFF through libtiff. The tags go first, because they fix the
 * tile size and the layout of the data. Then the samples follow as one interleaved matrix or as
 * one matrix per plane, each by tiles or by scanlines.
 */
#include "tiff_fixtures.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zal_io_test {

namespace {

void writeTiles(TIFF* t, const cv::Mat& plane, int sample, int side) {
  std::vector<uchar> tile(std::size_t(TIFFTileSize(t)));
  for (int y = 0; y < plane.rows; y += side)
    for (int x = 0; x < plane.cols; x += side) {
      // One buffer serves all tiles, and a tile over the right or bottom edge is only partly
      // covered, so without clearing it would keep samples of the tile before. With 37 x 23
      // samples and side 16, the tile at x 32, y 16 gets 5 x 7 samples.
      std::fill(tile.begin(), tile.end(), 0);
      const cv::Rect area = cv::Rect(x, y, side, side) & cv::Rect(0, 0, plane.cols, plane.rows);
      // This matrix borrows the buffer's memory, so copying into a part of it fills the tile
      // itself.
      cv::Mat view(side, side, plane.type(), tile.data());
      plane(area).copyTo(view(cv::Rect(cv::Point(), area.size())));
      ASSERT_GE(TIFFWriteTile(t, tile.data(), std::uint32_t(x), std::uint32_t(y), 0, tsample_t(sample)), 0);
    }
}

void writeStrips(TIFF* t, const cv::Mat& plane, int sample) {
  for (int y = 0; y < plane.rows; ++y)
    ASSERT_EQ(TIFFWriteScanline(t, const_cast<uchar*>(plane.ptr(y)), std::uint32_t(y), tsample_t(sample)), 1);
}

}  // namespace

void writeTiff(const std::string& path, const cv::Mat& samples, const TiffStorage& storage) {
  // Closing on return also writes out the file's directory, so the file is complete only after
  // this function ends.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
  ASSERT_TRUE(tiff);
  TIFF* t = tiff.get();
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, samples.cols);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, samples.rows);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples.channels());
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, int(samples.elemSize1() * 8));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, samples.depth() == CV_32F ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, storage.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, storage.compression);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, storage.photometric);
  TIFFSetField(t, TIFFTAG_ORIENTATION, storage.orientation);
  if (!storage.xmp.empty()) TIFFSetField(t, TIFFTAG_XMLPACKET, std::uint32_t(storage.xmp.size()), storage.xmp.data());
  if (!storage.iptc.empty()) TIFFSetField(t, TIFFTAG_RICHTIFFIPTC, std::uint32_t(storage.iptc.size()), storage.iptc.data());
  // The fourth channel is declared as alpha only for RGB; with separated colour it is the fourth
  // ink.
  if (samples.channels() == 4 && storage.photometric == PHOTOMETRIC_RGB) {
    const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  // The quality and colour mode tags belong to the JPEG codec and exist only once the compression
  // is set. The RGB mode lets the caller hand over RGB samples, which the codec turns into YCbCr.
  if (storage.compression == COMPRESSION_JPEG) {
    TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
    TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);  // full colour resolution: only rounding differs
    TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (storage.tile) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, storage.tile);
    TIFFSetField(t, TIFFTAG_TILELENGTH, storage.tile);
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, storage.stripRows ? storage.stripRows : samples.rows);
  }
  // Separate planes are written one after the other, each whole.
  std::vector<cv::Mat> planes{samples};
  if (storage.separate) cv::split(samples, planes);
  for (int sample = 0; sample < int(planes.size()); ++sample) {
    if (storage.tile)
      writeTiles(t, planes[std::size_t(sample)], sample, storage.tile);
    else
      writeStrips(t, planes[std::size_t(sample)], sample);
  }
}

}  // namespace zal_io_test
