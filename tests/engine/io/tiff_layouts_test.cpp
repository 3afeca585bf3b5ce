// TIFF files of the layouts our own reader takes, written with libtiff in strips and in tiles
// that do not divide the picture evenly, interleaved or one plane per sample: each decodes to the
// BGR picture that was stored.
#include "zal/io/image_decoder.h"

#include "io_fixtures.h"
#include "tiff_fixtures.h"
#include "tiff_reader.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;
using Zal::io::decodeImageFile;
using Zal::io::detail::decodeTiffPixels;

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
  int samples;  // 1 grey, 3 RGB, 4 RGBA
  TiffStorage storage;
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
      {"rgb8-strips-lzw", CV_8U, 3, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, false}, 0},
      {"rgb8-tiles", CV_8U, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 16, false}, 0},
      {"rgb16-tiles-deflate", CV_16U, 3, {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 16, false}, 0},
      {"rgba16-strips", CV_16U, 4, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false}, 0},
      {"rgba8-tiles", CV_8U, 4, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 16, false}, 0},
      {"float-strips", CV_32F, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false}, 0},
      {"grey8-strips", CV_8U, 1, {COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 0, false}, 0},
      {"grey16-tiles", CV_16U, 1, {COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 16, false}, 0},
      {"ycbcr-jpeg-tiles", CV_8U, 3, {COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 16, false}, 8},
      // One plane per sample: each plane's strips or tiles follow the whole of the plane before.
      {"rgb8-planes-strips-lzw", CV_8U, 3, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true}, 0},
      {"rgb8-planes-tiles", CV_8U, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 16, true}, 0},
      {"rgb16-planes-strips", CV_16U, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, true}, 0},
      {"rgb16-planes-tiles-deflate", CV_16U, 3, {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 16, true}, 0},
      {"rgba8-planes-strips-deflate", CV_8U, 4, {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0, true}, 0},
      {"rgba8-planes-tiles-lzw", CV_8U, 4, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 16, true}, 0},
      {"rgba16-planes-strips-lzw", CV_16U, 4, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true}, 0},
      {"rgba16-planes-tiles", CV_16U, 4, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 16, true}, 0},
      {"float-planes-tiles", CV_32F, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 16, true}, 0},
      {"grey8-planes-strips", CV_8U, 1, {COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 0, true}, 0},
      // The whole picture in one strip, or each plane in one.
      {"rgb8-strip-lzw", CV_8U, 3, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, false, 1, 0}, 0},
      {"rgb16-strip", CV_16U, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false, 1, 0}, 0},
      {"rgba16-strip-deflate", CV_16U, 4, {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0, false, 1, 0}, 0},
      {"grey16-strip-packbits", CV_16U, 1, {COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 0, false, 1, 0}, 0},
      {"ycbcr-jpeg-strip", CV_8U, 3, {COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 0, false, 1, 0}, 8},
      {"rgb8-planes-strip", CV_8U, 3, {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, true, 1, 0}, 0},
      {"rgb16-planes-strip-lzw", CV_16U, 3, {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true, 1, 0}, 0},
      {"rgba8-planes-strip-deflate", CV_8U, 4, {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0, true, 1, 0}, 0},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const cv::Mat picture = storedPicture(layout.depth);
    const std::string path = folder.file(std::string(layout.name) + ".tif");
    writeTiff(path, fileSamples(picture, layout.samples), layout.storage);
    // Read by our own reader, whose decode a cancel stops, not left to the general decoder.
    EXPECT_FALSE(decodeTiffPixels(path, nullptr).empty());
    const Zal::io::DecodeResult result = decodeImageFile(path);
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    const cv::Mat& image = result.decoded.image;
    EXPECT_EQ(image.type(), CV_MAKETYPE(layout.depth, 3));
    EXPECT_EQ(result.decoded.originalSize, picture.size());
    ASSERT_EQ(image.size(), picture.size());
    const double step = layout.depth == CV_16U ? 257.0 : layout.depth == CV_32F ? 1.0 / 255.0 : 1.0;
    EXPECT_LE(maxDifference(image, expectedBgr(picture, layout.samples)), layout.tolerance * step + 1e-6);
    if (layout.storage.tile) continue;
    // Strips read by rows, in bands of 5 rows (the last one shorter), give the same pixels: from
    // the file read into memory whole, and from the file itself when it holds much more than its
    // picture (here a tail of junk) and is not read whole.
    const std::size_t planeSamples = layout.storage.separate ? 1 : std::size_t(layout.samples);
    const std::size_t rowBytes = std::size_t(picture.cols) * picture.elemSize1() * planeSamples;
    const cv::Mat byRows = decodeTiffPixels(path, nullptr, {0, 5 * rowBytes});
    ASSERT_EQ(byRows.size(), image.size());
    EXPECT_EQ(maxDifference(byRows, image), 0.0);
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(std::size_t(3) << 20, '\x5a');
    const cv::Mat byRowsFromTheFile = decodeTiffPixels(path, nullptr, {0, 5 * rowBytes});
    ASSERT_EQ(byRowsFromTheFile.size(), image.size());
    EXPECT_EQ(maxDifference(byRowsFromTheFile, image), 0.0);
  }
}

// Ink amounts, which libtiff turns into RGB itself (cyan, magenta and yellow the complements of red,
// green and blue, no black), in tiles that do not divide the picture evenly, in strips and in one
// strip: each decodes to the picture stored.
TEST(TiffLayouts, InksDecodeToThePictureFromTilesOrStrips) {
  ScratchFolder folder;
  const cv::Mat picture = storedPicture(CV_8U);
  cv::Mat rgb;
  cv::cvtColor(picture, rgb, cv::COLOR_BGR2RGB);
  std::vector<cv::Mat> inks;
  cv::split(cv::Scalar::all(255) - rgb, inks);
  inks.push_back(cv::Mat::zeros(picture.size(), CV_8U));
  cv::Mat samples;
  cv::merge(inks, samples);
  const TiffStorage storages[] = {{COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_SEPARATED, 16, false},
                                  {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_SEPARATED, 0, false},
                                  {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_SEPARATED, 0, false, 1, 0}};
  for (const TiffStorage& storage : storages) {
    SCOPED_TRACE(storage.tile ? "tiles" : storage.stripRows ? "strips" : "one strip");
    const std::string path = folder.file("inks.tif");
    writeTiff(path, samples, storage);
    const Zal::io::DecodeResult result = decodeImageFile(path);
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    ASSERT_EQ(result.decoded.image.size(), picture.size());
    EXPECT_EQ(maxDifference(result.decoded.image, picture), 0.0);
  }
}

// A picture stored one plane per sample, in strips or in tiles (whose metadata FreeImage cannot
// read), comes out as its interleaved twin: the same pixels and size, its orientation tag taken alike.
TEST(TiffLayouts, APictureInPlanesComesOutAsItsInterleavedTwin) {
  ScratchFolder folder;
  const cv::Mat samples = fileSamples(storedPicture(CV_16U), 4);
  for (const int tile : {0, 16}) {
    SCOPED_TRACE(tile ? "tiles" : "strips");
    const std::string interleaved = folder.file("interleaved.tif"), planes = folder.file("planes.tif");
    writeTiff(interleaved, samples, {COMPRESSION_LZW, PHOTOMETRIC_RGB, tile, false, ORIENTATION_RIGHTTOP});
    writeTiff(planes, samples, {COMPRESSION_LZW, PHOTOMETRIC_RGB, tile, true, ORIENTATION_RIGHTTOP});
    const Zal::io::DecodeResult expected = decodeImageFile(interleaved), result = decodeImageFile(planes);
    ASSERT_EQ(expected.status.code, 0) << expected.status.message;
    ASSERT_EQ(result.status.code, 0) << result.status.message;
    EXPECT_EQ(result.decoded.originalSize, expected.decoded.originalSize);
    ASSERT_EQ(result.decoded.image.size(), expected.decoded.image.size());
    EXPECT_EQ(maxDifference(result.decoded.image, expected.decoded.image), 0.0);
  }
}

// Where the compressed data of the first tile of `plane` starts in the file.
// Where the first tile, or the first strip, of a plane starts in the file.
std::size_t firstBlockOffset(const std::string& path, int plane) {
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
  if (!tiff) return 0;
  TIFF* t = tiff.get();
  const std::uint32_t block =
      TIFFIsTiled(t) ? TIFFComputeTile(t, 0, 0, 0, tsample_t(plane)) : TIFFComputeStrip(t, 0, tsample_t(plane));
  return std::size_t(TIFFGetStrileOffset(t, block));
}

TEST(TiffLayouts, ABlockThatCannotBeDecodedMakesTheFileDamaged) {
  ScratchFolder folder;
  struct Damage {
    const char* name;
    int samples;
    bool separate;
    int plane;  // whose first block is overwritten
    int tile;   // 0: the whole picture, or each plane, in one strip
  };
  const Damage damages[] = {
      {"interleaved", 3, false, 0, 16},
      {"last-plane", 4, true, 3, 16},  // the planes before it decode well
      {"strip", 3, false, 0, 0},
      {"last-plane-strip", 4, true, 3, 0},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    const std::string path = folder.file(std::string(damage.name) + ".tif");
    writeTiff(path, fileSamples(storedPicture(CV_8U), damage.samples),
              {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, damage.tile, damage.separate, 1, 0});
    const std::size_t offset = firstBlockOffset(path, damage.plane);
    ASSERT_GE(offset, 8u);
    std::string bytes = readBytes(path);
    bytes.replace(offset, 24, std::string(24, '\xFF'));
    writeBytes(path, bytes);
    const Zal::io::DecodeResult result = decodeImageFile(path);
    EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed);
    EXPECT_NE(result.status.message.find("truncated or damaged"), std::string::npos) << result.status.message;
    EXPECT_TRUE(result.decoded.image.empty());
    // Strips read by rows from the file held in memory refuse it too.
    EXPECT_TRUE(decodeTiffPixels(path, nullptr, {0, 64}).empty());
  }
}

}  // namespace
