#include "tiff_reader.h"

#include "compression_reach.h"
#include "exif_reader.h"
#include "freeimage_support.h"
#include "fresh_memory.h"
#include "fresh_rows.h"
#include "iptc_block.h"

#include <opencv2/imgproc.hpp>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <memory>
#include <vector>

namespace Zal::io::detail {

namespace {

// How much larger than the picture itself one strip or tile may be.
constexpr std::size_t kMaxBlockExcess = std::size_t(64) << 20;
// Rows of a layout turned into RGB by libtiff between two cancel checks, at least.
constexpr int kRgbaBandRows = 64;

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

// The file, read through our own procedures: a read stops at the next megabyte once a cancel is
// asked, so that libtiff's fill of a strip ends short instead of being waited for. Never mapped
// onto the file itself, so that a file cut short meanwhile gives an error, not a signal; only
// onto a copy of its contents once `holdInMemory` made one.
class TiffFile {
 public:
  TiffFile(const std::string& path, const std::atomic<bool>* cancel)
      : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), cancel_(cancel) {
    if (fd_ >= 0) open();
  }
  ~TiffFile() {
    tiff_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* get() const { return tiff_.get(); }
  toff_t bytes() const {
    struct stat status {};
    return ::fstat(fd_, &status) == 0 ? toff_t(status.st_size) : 0;
  }

  // Holds the file in memory, from where libtiff then decodes a strip row by row as asked instead
  // of first reading all of it into a buffer of its own: after a read a cancel cut short, libtiff
  // clears the rest of that buffer, which for a strip of a whole picture takes as long as the
  // read. Everything but the strips is read now and the file opened again from there; each strip
  // is read by `loadStrip` just before it is decoded. False when cancelled or when the file no
  // longer opens.
  bool holdInMemory() {
    const toff_t fileBytes = bytes();
    const tstrip_t count = TIFFNumberOfStrips(tiff_.get());
    for (tstrip_t strip = 0; strip < count; ++strip) {
      const toff_t begin = std::min(TIFFGetStrileOffset(tiff_.get(), strip), fileBytes);
      strips_.push_back({begin, begin + std::min(TIFFGetStrileByteCount(tiff_.get(), strip), fileBytes - begin)});
    }
    tiff_.reset();
    const std::size_t mapped = std::max<std::size_t>(std::size_t(fileBytes), 1);
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    contents_ = {static_cast<char*>(memory), Unmap{mapped}};
    Zal::prepareFreshMemory(memory, mapped);
    heldBytes_ = fileBytes;
    std::vector<Extent> strips = strips_;
    std::sort(strips.begin(), strips.end(), [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
    toff_t done = 0;
    for (const Extent& strip : strips) {
      if (strip.begin > done && !load({done, strip.begin})) return false;
      done = std::max(done, strip.end);
    }
    if (!load({done, fileBytes})) return false;
    // libtiff reads the header from where the file stands.
    if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
    open();
    return tiff_ != nullptr;
  }

  // Reads a strip into the memory held, in pieces that stop on a cancel; false when cancelled or
  // when the file ends before the strip. Nothing to do when the file is not held in memory.
  bool loadStrip(tstrip_t strip) {
    if (!contents_) return true;
    return strip < strips_.size() && load(strips_[strip]);
  }

 private:
  struct Extent {
    toff_t begin, end;
  };

  static TiffFile& of(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

  bool load(const Extent& extent) {
    const tmsize_t bytes = tmsize_t(extent.end - extent.begin);
    return ::lseek(fd_, off_t(extent.begin), SEEK_SET) == off_t(extent.begin) &&
           read(this, contents_.get() + extent.begin, bytes) == bytes && !cancelled();
  }
  bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  void open() {
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                                 TIFFOpenOptionsFree);
    if (!options) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), captureError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreWarning, nullptr);
    tiff_.reset(TIFFClientOpenExt(path_.c_str(), "r", this, read, write, seek, close, size, map, unmap, options.get()));
  }

  static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size) {
    constexpr tmsize_t kChunk = tmsize_t(1) << 20;
    const TiffFile& file = of(handle);
    tmsize_t done = 0;
    while (done < size) {
      if (file.cancelled()) break;
      const ssize_t got = ::read(file.fd_, static_cast<char*>(buffer) + done, std::size_t(std::min(kChunk, size - done)));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && done == 0) return -1;
      if (got <= 0) break;
      done += got;
    }
    return done;
  }
  static tmsize_t write(thandle_t, void*, tmsize_t) { return -1; }
  static toff_t seek(thandle_t handle, toff_t offset, int whence) {
    return toff_t(::lseek(of(handle).fd_, off_t(offset), whence));
  }
  static int close(thandle_t) { return 0; }  // the descriptor is ours, closed with the object
  static toff_t size(thandle_t handle) { return of(handle).bytes(); }
  // The memory held, as libtiff's view of the file: it bounds every strip by its size.
  static int map(thandle_t handle, void** base, toff_t* size) {
    const TiffFile& file = of(handle);
    if (!file.contents_) return 0;
    *base = file.contents_.get();
    *size = file.heldBytes_;
    return 1;
  }
  static void unmap(thandle_t, void*, toff_t) {}  // the contents are freed with the object

  std::string path_;
  int fd_;
  const std::atomic<bool>* cancel_;
  // The contents get a mapping of their own, handed back whole: freeing a block this large from
  // the thread sanitizer's heap takes tens of milliseconds, which a cancel would wait for.
  struct Unmap {
    std::size_t bytes;
    void operator()(char* data) const { ::munmap(data, bytes); }
  };
  std::unique_ptr<char, Unmap> contents_{nullptr, Unmap{0}};  // the file, when held in memory
  toff_t heldBytes_ = 0;
  std::vector<Extent> strips_;  // where each strip lies, cut to the file's end, when held
  TiffPtr tiff_;
};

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
// picture. Separate planes are RGB(A), `stored` holding those from `firstPlane` on: plane p goes to
// channel 2 - p, alpha is left.
void storeBlock(const std::vector<cv::Mat>& stored, std::size_t firstPlane, const SampleLayout& layout,
                cv::Mat& target) {
  if (!layout.separate) {
    cv::cvtColor(stored.front(), target, layout.conversion);
    return;
  }
  int pairs[6];
  std::size_t count = 0;
  for (std::size_t k = 0; k < stored.size(); ++k) {
    const std::size_t plane = firstPlane + k;
    if (plane > 2) continue;
    pairs[2 * count] = int(k), pairs[2 * count + 1] = int(2 - plane);
    ++count;
  }
  if (count) cv::mixChannels(stored.data(), stored.size(), &target, 1, pairs, count);
}

// Where a block of the file (a strip, a band of a strip's rows or a tile) of one plane goes in the
// picture.
struct Block {
  tmsize_t bytes;     // what the file's block holds at most
  tmsize_t rowBytes;  // stride of the block's rows
  int width, height;  // of a whole block
  // Each plane read whole before the next: rows of a strip can only be read in order.
  bool planeByPlane = false;
};

// Reads the picture block by block: `read(x, y, plane, buffer)` fills the block at x, y of the
// plane (always 0 for interleaved samples); false on failure. Separate planes are read block by
// block, each block's planes together, or one whole plane after another.
template <class ReadBlock>
cv::Mat readBlocks(const Block& block, const SampleLayout& layout, cv::Size size, const std::atomic<bool>* cancel,
                   ReadBlock&& read) {
  if (block.bytes <= 0 || block.width <= 0 || block.height <= 0) return {};
  // A block far larger than the picture describes no picture: its buffer is never made.
  const double pictureBytes = double(size.area()) * double(CV_ELEM_SIZE(layout.type));
  if (double(block.bytes) > pictureBytes + double(kMaxBlockExcess)) {
    MessageCapture::report("Image data is damaged: a block is larger than the picture");
    return {};
  }
  const std::size_t planes = layout.separate ? std::size_t(CV_MAT_CN(layout.type)) : 1;
  const int planeType = layout.separate ? CV_MAT_DEPTH(layout.type) : layout.type;
  const std::size_t planeBytes = std::size_t(block.bytes);
  const std::size_t planesPerPass = block.planeByPlane ? 1 : planes;
  std::vector<uchar> buffer(planeBytes * planesPerPass);
  std::vector<cv::Mat> stored(planesPerPass);
  cv::Mat image(size, CV_MAKETYPE(CV_MAT_DEPTH(layout.type), 3));
  FreshRows fresh(image);  // reserved as the blocks come
  for (std::size_t firstPlane = 0; firstPlane < planes; firstPlane += planesPerPass) {
    for (int y = 0; y < size.height; y += block.height) {
      fresh.before(std::min(size.height, y + block.height));
      for (int x = 0; x < size.width; x += block.width) {
        const cv::Rect area = cv::Rect(x, y, block.width, block.height) & cv::Rect(cv::Point(), size);
        for (std::size_t k = 0; k < planesPerPass; ++k) {
          if (cancel && cancel->load(std::memory_order_relaxed)) return {};
          uchar* data = buffer.data() + k * planeBytes;
          if (!read(x, y, int(firstPlane + k), data)) {
            MessageCapture::report("Image may be incomplete: a part of the picture cannot be read");
            return {};
          }
          const cv::Mat whole(block.height, block.width, planeType, data, std::size_t(block.rowBytes));
          stored[k] = whole(cv::Rect(cv::Point(), area.size()));
        }
        cv::Mat target = image(area);
        storeBlock(stored, firstPlane, layout, target);
      }
    }
  }
  return image;
}

// Strips so large that they are decoded a band of rows at a time, so that a cancel need not wait
// for a whole one.
bool readsByRows(TIFF* tiff, const StripReading& reading) {
  return !TIFFIsTiled(tiff) && TIFFScanlineSize(tiff) > 0 && TIFFStripSize(tiff) > tmsize_t(reading.largeStripBytes);
}

// Whether the file is worth holding in memory: for compressed strips, whose decode takes far
// longer than their read (uncompressed ones decode faster straight from libtiff's buffer); not
// when the file holds much more than the picture's samples (other pictures, or a damaged file's
// junk), which compressed take at most half as much again.
bool worthHolding(const TiffFile& file) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(file.get(), TIFFTAG_COMPRESSION, &compression);
  const toff_t samples = toff_t(TIFFStripSize(file.get())) * TIFFNumberOfStrips(file.get());
  return compression != COMPRESSION_NONE && file.bytes() <= 2 * samples + (toff_t(1) << 20);
}

// The area read through libtiff's RGBA interface at once: one tile, or whole strips of at least
// kRgbaBandRows rows. libtiff decodes every tile or strip a read touches, so reads that cut through
// one would decode it again for each.
cv::Size rgbaBlock(TIFF* tiff, cv::Size size) {
  std::uint32_t width = 0, rows = 0;
  if (TIFFIsTiled(tiff)) {
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
  } else {
    width = std::uint32_t(size.width);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    rows = std::max(rows, 1u);
    if (rows < std::uint32_t(kRgbaBandRows)) rows *= (kRgbaBandRows + rows - 1) / rows;
  }
  return {int(std::clamp<std::uint32_t>(width, 1, std::uint32_t(size.width))),
          int(std::clamp<std::uint32_t>(rows, 1, std::uint32_t(size.height)))};
}

// Any layout libtiff turns into 8-bit RGBA itself, read block by block, as stored.
cv::Mat readThroughRgba(TIFF* tiff, cv::Size size, const std::atomic<bool>* cancel) {
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tiff, message)) {
    MessageCapture::report(message);
    return {};
  }
  TIFFRGBAImage picture{};
  if (!TIFFRGBAImageBegin(&picture, tiff, 0, message)) {
    MessageCapture::report(message);
    return {};
  }
  const std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&picture, TIFFRGBAImageEnd);
  picture.req_orientation = picture.orientation;  // the rows as stored, like every other layout
  cv::Mat image(size, CV_8UC3);
  const cv::Size block = rgbaBlock(tiff, size);
  std::vector<std::uint32_t> rgba(std::size_t(block.width) * std::size_t(block.height));
  for (int y = 0; y < size.height; y += block.height) {
    for (int x = 0; x < size.width; x += block.width) {
      if (cancel && cancel->load(std::memory_order_relaxed)) return {};
      const cv::Rect area = cv::Rect(cv::Point(x, y), block) & cv::Rect(cv::Point(), size);
      picture.row_offset = y;
      picture.col_offset = x;
      if (!TIFFRGBAImageGet(&picture, rgba.data(), std::uint32_t(area.width), std::uint32_t(area.height))) {
        MessageCapture::report("Image may be incomplete: a part of the picture cannot be read");
        return {};
      }
      cv::Mat target = image(area);
      cv::cvtColor(cv::Mat(area.size(), CV_8UC4, rgba.data()), target, cv::COLOR_RGBA2BGR);
    }
  }
  return image;
}

// What a byte of each compression whose reach is known can become.
std::uint64_t compressionReach(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_PACKBITS: return kRunLengthReach;
    case COMPRESSION_LZW: return kLzwReach;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return kDeflateReach;
    default: return 0;
  }
}

cv::Size pictureSize(TIFF* tiff) {
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  return {int(std::min<std::uint32_t>(width, INT32_MAX)), int(std::min<std::uint32_t>(height, INT32_MAX))};
}

}  // namespace

std::optional<TiffDeclared> tiffDeclaredPicture(const std::string& path) {
  MessageCapture ignored;  // the decode reports what is wrong
  TiffFile file(path, nullptr);
  TIFF* tiff = file.get();
  if (!tiff) return std::nullopt;
  std::uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE, photometric = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  // Sub-sampled chroma takes fewer bits a pixel: luminance alone is the least a pixel stores.
  const std::uint64_t storedBits = photometric == PHOTOMETRIC_YCBCR ? bits : std::uint64_t(bits) * samples;
  const cv::Size size = pictureSize(tiff);
  if (compression == COMPRESSION_NONE) {
    const std::uint64_t held = file.bytes() * 8 / std::max<std::uint64_t>(storedBits, 1);
    return TiffDeclared{size, 0, std::uint64_t(size.width) * std::uint64_t(size.height) > held};
  }
  const std::uint64_t reach = compressionReach(compression);
  return TiffDeclared{size, reach ? pixelsPerByte(reach, storedBits) : 0};
}

TiffMetadata readTiffMetadata(const std::string& path) {
  MessageCapture ignored;  // a file without readable metadata is still a picture
  TiffMetadata metadata;
  TiffFile file(path, nullptr);
  TIFF* tiff = file.get();
  if (!tiff) return metadata;
  std::uint32_t length = 0;
  const char* packet = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_XMLPACKET, &length, &packet) && packet) metadata.xmp.assign(packet, length);
  const std::uint8_t* iptc = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_RICHTIFFIPTC, &length, &iptc) && iptc) {
    metadata.iptc.assign(iptc, iptc + length);
    // Stored as 32-bit numbers (as many writers do) in a file of the other byte order, the bytes
    // come swapped in fours: they are put back in the order of the file.
    if (!isIptcData(iptc, length) && TIFFIsByteSwapped(tiff) && length % 4 == 0)
      for (std::size_t i = 0; i < length; i += 4) std::reverse(metadata.iptc.begin() + i, metadata.iptc.begin() + i + 4);
    if (!isIptcData(metadata.iptc.data(), metadata.iptc.size())) metadata.iptc.clear();
  }
  toff_t exifDirectory = 0;
  if (!TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exifDirectory) || !TIFFReadEXIFDirectory(tiff, exifDirectory))
    return metadata;
  std::optional<double> exposureTime, fNumber, iso;
  double value = 0;
  if (TIFFGetField(tiff, EXIFTAG_EXPOSURETIME, &value)) exposureTime = value;
  if (TIFFGetField(tiff, EXIFTAG_FNUMBER, &value)) fNumber = value;
  std::uint16_t count = 0;
  const std::uint16_t* speeds = nullptr;
  if (TIFFGetField(tiff, EXIFTAG_ISOSPEEDRATINGS, &count, &speeds) && count > 0 && speeds) iso = speeds[0];
  metadata.exif = exifInfo(exposureTime, fNumber, iso);
  return metadata;
}

cv::Mat decodeTiffPixels(const std::string& path, const std::atomic<bool>* cancel, const StripReading& reading) {
  TiffFile file(path, cancel);
  if (!file.get()) return {};
  SampleLayout layout = layoutOf(file.get());
  if (layout.type < 0) return readThroughRgba(file.get(), pictureSize(file.get()), cancel);
  if (readsByRows(file.get(), reading) && worthHolding(file)) {
    if (!file.holdInMemory()) return {};
    layout = layoutOf(file.get());  // which also sets up the new handle's colour output
  }
  TIFF* tiff = file.get();
  const cv::Size size = pictureSize(tiff);
  const auto width = std::uint32_t(size.width), height = std::uint32_t(size.height);
  if (TIFFIsTiled(tiff)) {
    std::uint32_t tileWidth = 0, tileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
    const Block tile{TIFFTileSize(tiff), TIFFTileRowSize(tiff), int(tileWidth), int(tileHeight)};
    return readBlocks(tile, layout, size, cancel, [&](int x, int y, int plane, uchar* buffer) {
      return TIFFReadTile(tiff, buffer, std::uint32_t(x), std::uint32_t(y), 0, tsample_t(plane)) >= 0;
    });
  }
  std::uint32_t rowsPerStrip = 0;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  rowsPerStrip = std::min(std::max(rowsPerStrip, 1u), height);
  const tmsize_t rowBytes = TIFFScanlineSize(tiff);
  const tmsize_t stripBytes = TIFFStripSize(tiff);
  if (readsByRows(tiff, reading)) {
    const int rows = int(std::clamp<tmsize_t>(tmsize_t(reading.bandBytes) / rowBytes, 1, height));
    const Block band{rows * rowBytes, rowBytes, int(width), rows, layout.separate};
    return readBlocks(band, layout, size, cancel, [&](int, int y, int plane, uchar* buffer) {
      const std::uint32_t end = std::min(std::uint32_t(y + rows), height);
      for (std::uint32_t row = std::uint32_t(y); row < end; ++row, buffer += rowBytes) {
        if (row % rowsPerStrip == 0 && !file.loadStrip(TIFFComputeStrip(tiff, row, tsample_t(plane)))) return false;
        if (TIFFReadScanline(tiff, buffer, row, tsample_t(plane)) < 0) return false;
      }
      return true;
    });
  }
  const Block strip{stripBytes, rowBytes, int(width), int(rowsPerStrip)};
  return readBlocks(strip, layout, size, cancel, [&](int, int y, int plane, uchar* buffer) {
    const tmsize_t rows = std::min<tmsize_t>(rowsPerStrip, height - std::uint32_t(y));
    const tstrip_t index = TIFFComputeStrip(tiff, std::uint32_t(y), tsample_t(plane));
    return TIFFReadEncodedStrip(tiff, index, buffer, rows * rowBytes) >= 0;
  });
}

}  // namespace Zal::io::detail
