// TIFF files of the layouts our own reader takes, written with libtiff in strips and in tiles
// that do not divide the picture evenly: each decodes to the BGR picture that was stored.
#include "zal/io/image_decoder.h"

#include "io_fixtures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;
using Zal::io::decodeImageFile;

// A picture of 37 x 23 with every sample different, at `depth`, full scale as the decoder gives it.
cv::Mat storedPicture(int depth) {
  cv::Mat bgr(23, 37, CV_8UC3);
  for (int y = 0; y < bgr.rows; ++y)
    for (int x = 0; x < bgr.cols; ++x) bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(7 * x), uchar(11 * y), uchar(3 * x + 5 * y));
  const double scale = depth == CV_16U ? 257.0 : depth == CV_32F ? 1.0 / 255.0 : 1.0;
  cv::Mat picture;
  bgr.convertTo(picture, depth, scale);
  return picture;
}

struct Layout {
  const char* name;
  int depth;
  int samples;       // 1 grey, 3 RGB, 4 RGBA
  int tile;          // 0: strips of 5 rows
  int compression;
  int photometric;   // of the file; JPEG colour is stored as YCbCr
  double tolerance;  // in 8-bit steps, for lossy compression
};

// The file's samples for `bgr`: grey, RGB or RGBA (alpha half opaque).
cv::Mat fileSamples(const cv::Mat& bgr, int samples) {
  cv::Mat out;
  if (samples == 1) cv::cvtColor(bgr, out, cv::COLOR_BGR2GRAY);
  if (samples == 3) cv::cvtColor(bgr, out, cv::COLOR_BGR2RGB);
  if (samples == 4) {
    cv::cvtColor(bgr, out, cv::COLOR_BGR2RGBA);
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    planes[3].setTo(bgr.depth() == CV_32F ? 0.5 : bgr.depth() == CV_16U ? 32768 : 128);
    cv::merge(planes, out);
  }
  return out;
}

void writeTiff(const std::string& path, const cv::Mat& samples, const Layout& layout) {
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "w"), TIFFClose);
  ASSERT_TRUE(tiff);
  TIFF* t = tiff.get();
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, samples.cols);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, samples.rows);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, int(samples.elemSize1() * 8));
  TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, layout.depth == CV_32F ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, layout.compression);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, layout.photometric);
  if (layout.samples == 4) {
    const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  if (layout.compression == COMPRESSION_JPEG) {
    TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
    TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);  // full colour resolution: only rounding differs
    TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (layout.tile) {
    TIFFSetField(t, TIFFTAG_TILEWIDTH, layout.tile);
    TIFFSetField(t, TIFFTAG_TILELENGTH, layout.tile);
    std::vector<uchar> tile(std::size_t(TIFFTileSize(t)));
    for (int y = 0; y < samples.rows; y += layout.tile)
      for (int x = 0; x < samples.cols; x += layout.tile) {
        std::fill(tile.begin(), tile.end(), 0);
        const cv::Rect area = cv::Rect(x, y, layout.tile, layout.tile) & cv::Rect(0, 0, samples.cols, samples.rows);
        cv::Mat view(layout.tile, layout.tile, samples.type(), tile.data());
        samples(area).copyTo(view(cv::Rect(cv::Point(), area.size())));
        ASSERT_GE(TIFFWriteTile(t, tile.data(), std::uint32_t(x), std::uint32_t(y), 0, 0), 0);
      }
  } else {
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8);
    for (int y = 0; y < samples.rows; ++y)
      ASSERT_EQ(TIFFWriteScanline(t, const_cast<uchar*>(samples.ptr(y)), std::uint32_t(y), 0), 1);
  }
}

// What the decoder should give: grey spread over the three channels, alpha dropped.
cv::Mat expectedBgr(const cv::Mat& bgr, int samples) {
  if (samples != 1) return bgr;
  cv::Mat grey, out;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  cv::cvtColor(grey, out, cv::COLOR_GRAY2BGR);
  return out;
}

TEST(TiffLayouts, EachDecodesToThePictureStoredInStripsOrTiles) {
  ScratchFolder folder;
  const Layout layouts[] = {
      {"rgb8-strips-lzw", CV_8U, 3, 0, COMPRESSION_LZW, PHOTOMETRIC_RGB, 0},
      {"rgb8-tiles", CV_8U, 3, 16, COMPRESSION_NONE, PHOTOMETRIC_RGB, 0},
      {"rgb16-tiles-deflate", CV_16U, 3, 16, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0},
      {"rgba16-strips", CV_16U, 4, 0, COMPRESSION_NONE, PHOTOMETRIC_RGB, 0},
      {"rgba8-tiles", CV_8U, 4, 16, COMPRESSION_LZW, PHOTOMETRIC_RGB, 0},
      {"float-strips", CV_32F, 3, 0, COMPRESSION_NONE, PHOTOMETRIC_RGB, 0},
      {"grey8-strips", CV_8U, 1, 0, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 0},
      {"grey16-tiles", CV_16U, 1, 16, COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 0},
      {"ycbcr-jpeg-tiles", CV_8U, 3, 16, COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 8},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const cv::Mat picture = storedPicture(layout.depth);
    const std::string path = folder.file(std::string(layout.name) + ".tif");
    writeTiff(path, fileSamples(picture, layout.samples), layout);
    const Zal::io::DecodeResult result = decodeImageFile(path);
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    const cv::Mat& image = result.decoded.image;
    EXPECT_EQ(image.type(), CV_MAKETYPE(layout.depth, 3));
    EXPECT_EQ(result.decoded.originalSize, picture.size());
    ASSERT_EQ(image.size(), picture.size());
    const double step = layout.depth == CV_16U ? 257.0 : layout.depth == CV_32F ? 1.0 / 255.0 : 1.0;
    EXPECT_LE(maxDifference(image, expectedBgr(picture, layout.samples)), layout.tolerance * step + 1e-6);
  }
}

TEST(TiffLayouts, ATileThatCannotBeDecodedMakesTheFileDamaged) {
  ScratchFolder folder;
  const Layout layout{"damaged", CV_8U, 3, 16, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0};
  const std::string path = folder.file("damaged.tif");
  writeTiff(path, fileSamples(storedPicture(CV_8U), 3), layout);
  // The first tile's compressed data follows the 8-byte header.
  std::string bytes = readBytes(path);
  bytes.replace(8, 24, std::string(24, '\xFF'));
  writeBytes(path, bytes);
  const Zal::io::DecodeResult result = decodeImageFile(path);
  EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(result.status.message.find("truncated or damaged"), std::string::npos) << result.status.message;
  EXPECT_TRUE(result.decoded.image.empty());
}

}  // namespace
