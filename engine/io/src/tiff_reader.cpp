#include "tiff_reader.h"

#include "freeimage_support.h"
#include "huge_page_advice.h"

#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <vector>

namespace Zal::io::detail {

namespace {

struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffClose>;

// The library's messages about this file go to the capture of the decoding thread, whatever
// handlers other code installed for the whole process.
int captureError(TIFF*, void*, const char*, const char* format, va_list arguments) {
  MessageCapture::reportFormatted(format, arguments);
  return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TiffPtr openTiff(const std::string& path) {
  const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                               TIFFOpenOptionsFree);
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), captureError, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
  // 'm': read the file, never map it, so that a file cut short meanwhile gives an error, not a signal.
  return TiffPtr(TIFFOpenExt(path.c_str(), "rm", options.get()));
}

// How the stored samples become a BGR image; type -1 for layouts left to FreeImage.
struct SampleLayout {
  int type = -1;          // OpenCV type of the stored pixels, interleaved
  int conversion = -1;    // cv::cvtColor code to BGR of interleaved pixels
  bool separate = false;  // one plane per sample, each stored in its own strips or tiles
};

int sampleDepth(TIFF* tiff) {
  std::uint16_t bits = 0, format = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  if (format == SAMPLEFORMAT_UINT && bits == 8) return CV_8U;
  if (format == SAMPLEFORMAT_UINT && bits == 16) return CV_16U;
  if (format == SAMPLEFORMAT_IEEEFP && bits == 32) return CV_32F;
  return -1;
}

SampleLayout layoutOf(TIFF* tiff) {
  std::uint16_t samples = 0, planar = 0, photometric = 0, compression = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return {};
  const int depth = sampleDepth(tiff);
  if (depth < 0) return {};
  const bool separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
  // JPEG-compressed colour is stored as YCbCr; the codec hands out interleaved samples as RGB on
  // request, never separate planes.
  if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG && samples == 3 && !separate) {
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    photometric = PHOTOMETRIC_RGB;
  }
  if (photometric == PHOTOMETRIC_MINISBLACK && samples == 1) return {CV_MAKETYPE(depth, 1), cv::COLOR_GRAY2BGR};
  if (photometric == PHOTOMETRIC_RGB && samples == 3) return {CV_MAKETYPE(depth, 3), cv::COLOR_RGB2BGR, separate};
  if (photometric == PHOTOMETRIC_RGB && samples == 4) return {CV_MAKETYPE(depth, 4), cv::COLOR_RGBA2BGR, separate};
  return {};
}

// Puts a block's stored samples, interleaved or one matrix per plane, into its area of the BGR
// picture. Separate planes are RGB(A): blue comes from the third, red from the first, alpha is left.
void storeBlock(const std::vector<cv::Mat>& stored, const SampleLayout& layout, cv::Mat& target) {
  if (!layout.separate) {
    cv::cvtColor(stored.front(), target, layout.conversion);
    return;
  }
  constexpr int kBgrFromRgbPlanes[] = {2, 0, 1, 1, 0, 2};
  cv::mixChannels(stored.data(), stored.size(), &target, 1, kBgrFromRgbPlanes, 3);
}

// Where a block of the file (a strip or a tile) of one plane goes in the picture.
struct Block {
  tmsize_t bytes;     // what the file's block holds at most
  tmsize_t rowBytes;  // stride of the block's rows
  int width, height;  // of a whole block
};

// Reads the picture block by block: `read(x, y, plane, buffer)` fills the block at x, y of the
// plane (always 0 for interleaved samples); false on failure.
template <class ReadBlock>
cv::Mat readBlocks(const Block& block, const SampleLayout& layout, cv::Size size, const std::atomic<bool>* cancel,
                   ReadBlock&& read) {
  if (block.bytes <= 0 || block.width <= 0 || block.height <= 0) return {};
  const std::size_t planes = layout.separate ? std::size_t(CV_MAT_CN(layout.type)) : 1;
  const int planeType = layout.separate ? CV_MAT_DEPTH(layout.type) : layout.type;
  const std::size_t planeBytes = std::size_t(block.bytes);
  std::vector<uchar> buffer(planeBytes * planes);
  std::vector<cv::Mat> stored(planes);
  cv::Mat image(size, CV_MAKETYPE(CV_MAT_DEPTH(layout.type), 3));
  Zal::adviseHugePages(image);
  for (int y = 0; y < size.height; y += block.height) {
    for (int x = 0; x < size.width; x += block.width) {
      const cv::Rect area = cv::Rect(x, y, block.width, block.height) & cv::Rect(cv::Point(), size);
      for (std::size_t plane = 0; plane < planes; ++plane) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return {};
        uchar* data = buffer.data() + plane * planeBytes;
        if (!read(x, y, int(plane), data)) {
          MessageCapture::report("Image may be incomplete: a part of the picture cannot be read");
          return {};
        }
        const cv::Mat whole(block.height, block.width, planeType, data, std::size_t(block.rowBytes));
        stored[plane] = whole(cv::Rect(cv::Point(), area.size()));
      }
      cv::Mat target = image(area);
      storeBlock(stored, layout, target);
    }
  }
  return image;
}

}  // namespace

cv::Mat decodeTiffPixels(const std::string& path, const std::atomic<bool>* cancel) {
  const TiffPtr tiff = openTiff(path);
  if (!tiff) return {};
  const SampleLayout layout = layoutOf(tiff.get());
  if (layout.type < 0) return {};
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  const cv::Size size{int(width), int(height)};
  if (TIFFIsTiled(tiff.get())) {
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileHeight);
    const Block tile{TIFFTileSize(tiff.get()), TIFFTileRowSize(tiff.get()), int(tileWidth), int(tileHeight)};
    return readBlocks(tile, layout, size, cancel, [&](int x, int y, int plane, uchar* buffer) {
      return TIFFReadTile(tiff.get(), buffer, std::uint32_t(x), std::uint32_t(y), 0, tsample_t(plane)) >= 0;
    });
  }
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::min(std::max(rowsPerStrip, 1u), height);
  const tmsize_t rowBytes = TIFFScanlineSize(tiff.get());
  const Block strip{TIFFStripSize(tiff.get()), rowBytes, int(width), int(rowsPerStrip)};
  return readBlocks(strip, layout, size, cancel, [&](int, int y, int plane, uchar* buffer) {
    const tmsize_t rows = std::min<tmsize_t>(rowsPerStrip, height - std::uint32_t(y));
    const tstrip_t index = TIFFComputeStrip(tiff.get(), std::uint32_t(y), tsample_t(plane));
    return TIFFReadEncodedStrip(tiff.get(), index, buffer, rows * rowBytes) >= 0;
  });
}

}  // namespace Zal::io::detail
