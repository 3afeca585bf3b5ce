/*
 * Checks an OpenEXR file's structure with a parser of its own, then lets OpenEXR decode it into a
 * float BGR image. Both entry points open the file and run check, which parses the header with
 * readHeader and then follows the offset table with checkChunks, without decoding any samples.
 * decodeExr goes on only when the result is good, and reads through the same descriptor, so the
 * file checked is the file decoded. Pixels come in bands of rows, and a cancel is noticed between
 * bands and at each read of the stream; a cancel or a failure gives an empty image.
 */
#include "exr_reader.h"

#include "compression_reach.h"
#include "freeimage_support.h"
#include "fresh_rows.h"

#include <OpenEXR/ImfArray.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfRgbaFile.h>
#include <OpenEXR/Iex.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Zal::io::detail {

namespace {

constexpr std::uint32_t kMagic = 20000630;
constexpr std::uint32_t kTiled = 0x200, kLongNames = 0x400, kDeep = 0x800, kMultiPart = 0x1000;
constexpr std::size_t kMaxHeaderBytes = std::size_t(16) << 20;
constexpr int kBandRows = 64;

// A file descriptor closed with the object.
class Descriptor {
 public:
  explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  std::uint64_t size() const {
    struct stat status {};
    return fd_ >= 0 && ::fstat(fd_, &status) == 0 ? std::uint64_t(status.st_size) : 0;
  }
  // Reads exactly `count` bytes at `offset`; false when the file ends first.
  bool readAt(void* to, std::size_t count, std::uint64_t offset) const {
    auto* bytes = static_cast<char*>(to);
    while (count > 0) {
      // pread leaves the descriptor's own position alone, so the checks and the stream can share
      // it. It may return fewer bytes than asked, hence the loop; an interrupted call is retried,
      // while any other error fails like the end of the file.
      const ssize_t got = ::pread(fd_, bytes, count, off_t(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      bytes += got, count -= std::size_t(got), offset += std::uint64_t(got);
    }
    return true;
  }

 private:
  int fd_;
};

// Little-endian fields of a byte range, each read checked against its end.
class Fields {
 public:
  Fields(const std::uint8_t* begin, const std::uint8_t* end) : at_(begin), end_(end) {}
  std::size_t left() const { return std::size_t(end_ - at_); }
  // Lowest byte first: the bytes 2C 01 give 300. The result holds at most 8 bytes. When too few
  // are left nothing is consumed, so a following read of the same size fails as well.
  std::optional<std::uint64_t> number(std::size_t bytes) {
    if (left() < bytes) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t(at_[i]) << (8 * i);
    at_ += bytes;
    return value;
  }
  std::optional<std::int32_t> int32() {
    const auto value = number(4);
    return value ? std::optional<std::int32_t>(std::int32_t(std::uint32_t(*value))) : std::nullopt;
  }
  // A text ended by a zero byte of at most `longest` characters.
  std::optional<std::string> text(std::size_t longest) {
    // One byte more than `longest` is searched, for the zero itself: with 31 the zero may be the
    // 32nd byte. The search also stops at the end of the range.
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(at_, 0, std::min(left(), longest + 1)));
    if (!zero) return std::nullopt;
    std::string value(reinterpret_cast<const char*>(at_), std::size_t(zero - at_));
    at_ = zero + 1;
    return value;
  }
  const std::uint8_t* position() const { return at_; }
  void skip(std::size_t bytes) { at_ += bytes; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// Sizes of the attribute types whose size never varies.
std::optional<std::size_t> fixedSize(const std::string& type) {
  // readHeader compares these with the stored size before it reads a value, which is why it can
  // dereference the numbers of a box2i or tiledesc without testing them. Types not listed, such as
  // strings, get no such check.
  static const std::map<std::string, std::size_t> sizes{
      {"box2i", 16}, {"box2f", 16}, {"v2i", 8},     {"v2f", 8},       {"v3i", 12},        {"v3f", 12},
      {"v2d", 16},   {"v3d", 24},   {"float", 4},   {"double", 8},    {"int", 4},         {"compression", 1},
      {"lineOrder", 1}, {"envmap", 1}, {"tiledesc", 9}, {"chromaticities", 32}, {"keycode", 28}, {"timecode", 8},
      {"rational", 8}, {"m33f", 36}, {"m44f", 64},  {"m33d", 72},     {"m44d", 128},      {"deepImageState", 1}};
  const auto found = sizes.find(type);
  return found == sizes.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

// Rows in one chunk of each compression, in OpenEXR's numbering.
std::optional<std::uint64_t> linesPerChunk(std::uint64_t compression) {
  static constexpr std::uint64_t kLines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
  // No value means an unknown compression; readHeader refuses it, and checkChunks and
  // compressionReach rely on that.
  return compression < std::size(kLines) ? std::optional<std::uint64_t>(kLines[compression]) : std::nullopt;
}

// The most bytes of samples one byte of a chunk can hold under each compression (a known one):
// none holds its samples as they are; run lengths; deflate of one or of 16 rows; Huffman codes of
// at least a bit with runs of 256 16-bit values in ten bits; deflate of floats cut to 24 bits;
// 4 x 4 blocks of halves (32 bytes) in 3 bytes; run lengths deflated.
double compressionReach(std::uint64_t compression) {
  // Worked out: 256 values of 2 bytes are 512 bytes in 1.25 bytes, so 409.6, rounded up to 410; 32
  // bytes in 3 are 10.7, rounded up to 11. Rounding up keeps a valid chunk from being refused.
  static constexpr std::uint64_t kReach[] = {1, kRunLengthReach, kDeflateReach, kDeflateReach, 410,
                                             kDeflateReach * 4 / 3, 11, 11, kRunLengthReach * kDeflateReach,
                                             kRunLengthReach * kDeflateReach};
  return double(kReach[compression]);
}

struct Header {
  std::uint64_t end = 0;  // where the chunk offsets start
  bool tiled = false;
  // Both corners are inclusive, and the defaults describe an empty window, which is refused if no
  // data window of the right type is read. 64 bits hold the difference of any two 32-bit corners.
  std::int64_t xMin = 0, yMin = 0, xMax = -1, yMax = -1;
  std::uint64_t compression = 0;
  std::uint64_t tileWidth = 0, tileHeight = 0;
  std::uint64_t pixelBytes = 0;  // of all channels' samples
};

ExrCheck failed(ExrCheck::Result result, std::string why) {
  ExrCheck check;
  check.result = result;
  check.why = std::move(why);
  return check;
}

// A channel list: names, pixel types and sampling, ended by an empty name at the attribute's end.
// `pixelBytes` is given the bytes of a pixel's samples.
bool channelsWhole(Fields in, std::size_t longest, std::uint64_t& pixelBytes, std::string& why) {
  static constexpr std::uint64_t kSampleBytes[] = {4, 2, 4};  // unsigned int, half, float
  pixelBytes = 0;
  std::size_t count = 0;
  for (;;) {
    const auto name = in.text(longest);
    if (!name) return why = "a channel name runs past its list", false;
    if (name->empty()) break;
    const auto type = in.int32();
    // These four bytes are passed over unread. If fewer are left, skipping what there is makes the
    // sampling reads fail.
    in.skip(std::min<std::size_t>(in.left(), 4));
    const auto xSampling = in.int32(), ySampling = in.int32();
    if (!type || !ySampling) return why = "the channel list runs past its attribute", false;
    if (*type < 0 || *type > 2) return why = "a channel has an unknown pixel type", false;
    if (*xSampling != 1 || *ySampling != 1) return why = "sub-sampled channels are not read", false;
    pixelBytes += kSampleBytes[*type];
    ++count;
  }
  if (in.left() != 0) return why = "the channel list does not end with its attribute", false;
  if (count == 0) return why = "the picture has no channels", false;
  return true;
}

// Parses and checks the header held in `bytes`; the result says what is wrong.
ExrCheck readHeader(const std::vector<std::uint8_t>& bytes, Header& header) {
  using R = ExrCheck;
  Fields in(bytes.data(), bytes.data() + bytes.size());
  const auto magic = in.number(4), version = in.number(4);
  if (!magic || !version) return failed(R::kDamaged, "the header is cut short");
  if (*magic != kMagic) return failed(R::kDamaged, "it is not an OpenEXR file");
  if ((*version & 0xFF) != 2) return failed(R::kUnsupported, "its format version is not read");
  if (*version & (kDeep | kMultiPart)) return failed(R::kUnsupported, "deep and multi-part files are not read");
  if (*version & ~std::uint64_t(0xFF | kTiled | kLongNames)) return failed(R::kUnsupported, "it has unknown flags");
  header.tiled = *version & kTiled;
  const std::size_t longest = (*version & kLongNames) ? 255 : 31;
  std::set<std::string> seen;
  for (;;) {
    const auto name = in.text(longest);
    if (!name) return failed(R::kDamaged, "an attribute name is cut short or too long");
    if (name->empty()) break;
    const auto type = in.text(longest);
    const auto size = in.int32();
    if (!type || !size) return failed(R::kDamaged, "the attribute " + *name + " is cut short");
    if (*size < 0 || std::size_t(*size) > in.left())
      return failed(R::kDamaged, "the attribute " + *name + " runs past the header");
    // With duplicates refused, a value taken here cannot be overwritten by a later one.
    if (!seen.insert(*name).second) return failed(R::kDamaged, "the attribute " + *name + " appears twice");
    const std::size_t bytesOf = std::size_t(*size);
    // The value gets a reader of its own, so its parsing cannot run into the next attribute, and
    // `in` moves on by the stored size however much of it is used.
    Fields value(in.position(), in.position() + bytesOf);
    in.skip(bytesOf);
    if (const auto fixed = fixedSize(*type); fixed && *fixed != bytesOf)
      return failed(R::kDamaged, "the attribute " + *name + " has the wrong size");
    std::string why;
    std::uint64_t pixelBytes = 0;
    // Any channel list is checked, but only the attribute named channels sets the bytes per pixel
    // that checkChunks works with.
    if (*type == "chlist" && !channelsWhole(value, longest, pixelBytes, why)) return failed(R::kDamaged, why);
    if (*name == "channels") header.pixelBytes = pixelBytes;
    if (*type == "preview") {
      const auto width = value.number(4), height = value.number(4);
      if (!width || !height || *width * *height * 4 != value.left())
        return failed(R::kDamaged, "the preview does not fill its attribute");
    }
    if (*name == "dataWindow" && *type == "box2i") {
      header.xMin = *value.int32(), header.yMin = *value.int32();
      header.xMax = *value.int32(), header.yMax = *value.int32();
    } else if (*name == "compression" && *type == "compression") {
      header.compression = *value.number(1);
    } else if (*name == "tiles" && *type == "tiledesc") {
      header.tileWidth = *value.number(4), header.tileHeight = *value.number(4);
      // The low four bits hold the level mode, where 0 is a single level; the high ones hold the
      // rounding mode and do not matter here.
      if ((*value.number(1) & 0x0F) != 0) return failed(R::kUnsupported, "tiles of several levels are not read");
    } else if (*name == "lineOrder" && *type == "lineOrder" && *value.number(1) > 2) {
      return failed(R::kDamaged, "the line order is unknown");
    }
  }
  for (const char* required : {"channels", "compression", "dataWindow", "displayWindow", "lineOrder",
                               "pixelAspectRatio", "screenWindowCenter", "screenWindowWidth"})
    if (!seen.count(required)) return failed(R::kDamaged, std::string("the attribute ") + required + " is missing");
  if (header.tiled && !seen.count("tiles")) return failed(R::kDamaged, "the tile description is missing");
  if (header.xMax < header.xMin || header.yMax < header.yMin) return failed(R::kDamaged, "the data window is empty");
  if (!linesPerChunk(header.compression)) return failed(R::kUnsupported, "its compression is unknown");
  if (header.tiled && (header.tileWidth == 0 || header.tileHeight == 0 || header.tileWidth > INT32_MAX ||
                       header.tileHeight > INT32_MAX))
    return failed(R::kDamaged, "the tile size is not valid");
  header.end = std::uint64_t(in.position() - bytes.data());
  ExrCheck check;
  check.result = R::kGood;
  // A window from 0 to 1919 is 1920 wide. The widest possible one is 2^32, which still fits the
  // unsigned 64 bits.
  check.width = std::uint64_t(header.xMax - header.xMin) + 1;
  check.height = std::uint64_t(header.yMax - header.yMin) + 1;
  return check;
}

// Every chunk's offset, then each chunk's header and data, inside the file and of the picture, each
// chunk's data enough for its samples by what its compression can reach, and no two chunks sharing
// their data.
ExrCheck checkChunks(const Descriptor& file, const Header& header, ExrCheck check) {
  const std::uint64_t fileSize = file.size();
  const std::uint64_t blockWidth = header.tiled ? header.tileWidth : check.width;
  const std::uint64_t blockHeight = header.tiled ? header.tileHeight : *linesPerChunk(header.compression);
  // Rounded up so that a partial block counts: a width of 100 in tiles of 64 gives (100 + 63) / 64
  // = 2. Scan line chunks span the full width, so there it is 1.
  const std::uint64_t across = (check.width + blockWidth - 1) / blockWidth;
  const std::uint64_t chunks = across * ((check.height + blockHeight - 1) / blockHeight);
  const std::uint64_t tableEnd = header.end + chunks * 8;
  if (chunks > fileSize || tableEnd > fileSize) return failed(ExrCheck::kDamaged, "the chunk offsets are cut short");
  std::vector<std::uint8_t> table(std::size_t(chunks) * 8);
  if (!file.readAt(table.data(), table.size(), header.end)) return failed(ExrCheck::kDamaged, "the chunk offsets are cut short");
  const std::size_t chunkHeader = header.tiled ? 20 : 8;
  const double reach = compressionReach(header.compression);
  std::uint64_t chunkBytes = 0;
  Fields offsets(table.data(), table.data() + table.size());
  for (std::uint64_t i = 0; i < chunks; ++i) {
    const std::uint64_t offset = *offsets.number(8);
    std::uint8_t fields[20];
    // An offset into the header or the table fails, 0 included. Once this passes, the chunk header
    // lies inside the file, so the subtraction in the size check below cannot wrap.
    if (offset < tableEnd || offset > fileSize - std::min<std::uint64_t>(fileSize, chunkHeader) ||
        !file.readAt(fields, chunkHeader, offset))
      return failed(ExrCheck::kDamaged, "a chunk lies outside the file");
    Fields chunk(fields, fields + chunkHeader);
    // Where the chunk's block starts, in blocks from the data window's corner.
    std::int64_t column = 0, row = 0;
    if (header.tiled) {
      column = *chunk.int32(), row = *chunk.int32();
      const auto xLevel = chunk.int32(), yLevel = chunk.int32();
      if (*xLevel != 0 || *yLevel != 0) return failed(ExrCheck::kDamaged, "a tile is of another level");
    } else {
      const std::int64_t y = *chunk.int32();
      if (y < header.yMin || y > header.yMax) return failed(ExrCheck::kDamaged, "a chunk holds rows outside the picture");
      // With yMin 10 and 16 rows a chunk, y = 42 gives row 2.
      row = (y - header.yMin) / std::int64_t(blockHeight);
    }
    // A block that passes has at least one pixel inside the picture, so the subtractions in the
    // sample count below stay above zero.
    if (column < 0 || std::uint64_t(column) >= across || row < 0 || std::uint64_t(row) * blockHeight >= check.height)
      return failed(ExrCheck::kDamaged, "a tile lies outside the picture");
    const std::int64_t size = *chunk.int32();
    if (size < 0 || std::uint64_t(size) > fileSize - offset - chunkHeader)
      return failed(ExrCheck::kDamaged, "a chunk runs past the end of the file");
    // Blocks at the right and bottom edges count only what lies in the picture: the third chunk of
    // 16 rows in a picture of 40 has 8. One uncompressed row of 100 pixels with 6 bytes each needs
    // 600 bytes, so a size of 599 is refused. In doubles, large products cannot wrap.
    const double samples = double(std::min(blockWidth, check.width - std::uint64_t(column) * blockWidth)) *
                           double(std::min(blockHeight, check.height - std::uint64_t(row) * blockHeight)) *
                           double(header.pixelBytes);
    if (double(size) * reach < samples) return failed(ExrCheck::kDamaged, "a chunk is too short for its rows");
    chunkBytes += chunkHeader + std::uint64_t(size);
  }
  // Chunks that lie apart can total no more than the bytes after the table, so a larger sum means
  // that some bytes are counted twice.
  if (chunkBytes > fileSize - tableEnd) return failed(ExrCheck::kDamaged, "chunks share their data");
  return check;
}

ExrCheck check(const Descriptor& file, Header& header) {
  if (file.get() < 0) return failed(ExrCheck::kDamaged, "it cannot be opened");
  std::vector<std::uint8_t> head(std::size_t(std::min<std::uint64_t>(file.size(), kMaxHeaderBytes)));
  if (!file.readAt(head.data(), head.size(), 0)) return failed(ExrCheck::kDamaged, "it cannot be read");
  const ExrCheck read = readHeader(head, header);
  if (read.result != ExrCheck::kGood) return read;
  ExrCheck chunks = checkChunks(file, header, read);
  chunks.width = read.width, chunks.height = read.height;  // the size, whatever the chunks hold
  return chunks;
}

// The file for OpenEXR: every read ends with an exception once the cancel is asked or the file
// ends, so OpenEXR stops at its next read.
class CancellableStream : public Imf::IStream {
 public:
  // The descriptor and the cancel flag are not copied and must outlive the stream. The path serves
  // only as the stream's name; the bytes come from the open descriptor.
  CancellableStream(const std::string& path, const Descriptor& file, const std::atomic<bool>* cancel)
      : Imf::IStream(path.c_str()), file_(file), size_(file.size()), cancel_(cancel) {}
  bool read(char c[], int n) override {
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) throw Iex::InputExc("cancelled");
    // seekg takes any position, so the minimum keeps the remainder at 0 for one past the end
    // instead of letting it wrap.
    if (n < 0 || std::uint64_t(n) > size_ - std::min(size_, position_) || !file_.readAt(c, std::size_t(n), position_))
      throw Iex::InputExc("unexpected end of file");
    position_ += std::uint64_t(n);
    // False means that the read succeeded and reached the end; a short read throws instead.
    return position_ < size_;
  }
  std::uint64_t tellg() override { return position_; }
  void seekg(std::uint64_t position) override { position_ = position; }

 private:
  const Descriptor& file_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  const std::atomic<bool>* cancel_;
};

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Reads rows `first` to `last` of the data window in bands, checking the cancel between them.
template <class ReadRows>
bool readInBands(const Imath::Box2i& window, const std::atomic<bool>* cancel, ReadRows&& read) {
  // The last row is inclusive: rows 0 to 149 are read as 0 to 63, 64 to 127 and 128 to 149.
  for (int y = window.min.y; y <= window.max.y; y += kBandRows) {
    if (cancelled(cancel)) return false;
    read(y, std::min(window.max.y, y + kBandRows - 1));
  }
  return true;
}

cv::Mat readChannels(Imf::IStream& stream, const std::atomic<bool>* cancel) {
  Imf::InputFile file(stream);
  const Imath::Box2i window = file.header().dataWindow();
  const Imf::ChannelList& channels = file.header().channels();
  const int width = window.max.x - window.min.x + 1, height = window.max.y - window.min.y + 1;
  // R, G and B together win over luminance. Y counts with chroma only when both RY and BY are
  // there, and is otherwise read as grey.
  const bool colour = channels.findChannel("R") && channels.findChannel("G") && channels.findChannel("B");
  const bool chroma = !colour && channels.findChannel("Y") && channels.findChannel("RY") && channels.findChannel("BY");
  if (chroma) {
    // Luminance and chroma are turned into RGB by OpenEXR's RGBA interface.
    stream.seekg(0);
    // A second reader parses the header again, hence the seek back to the start.
    Imf::RgbaInputFile rgba(stream);
    cv::Mat image(height, width, CV_32FC3);
    Imf::Array2D<Imf::Rgba> band(kBandRows, width);
    const bool read = readInBands(window, cancel, [&](int first, int last) {
      // OpenEXR addresses a pixel as base + x + y * width, in coordinates of the data window. With
      // a window starting at x = 5, a width of 10 and first = 64, the base lies 645 pixels before
      // the band, and pixel (5, 64) lands on band[0][0]. It is set anew for each band because they
      // share one buffer.
      rgba.setFrameBuffer(&band[0][0] - window.min.x - std::ptrdiff_t(first) * width, 1, std::size_t(width));
      rgba.readPixels(first, last);
      for (int y = first; y <= last; ++y) {
        auto* row = image.ptr<cv::Vec3f>(y - window.min.y);
        for (int x = 0; x < width; ++x) {
          const Imf::Rgba& p = band[y - first][x];
          row[x] = {float(p.b), float(p.g), float(p.r)};
        }
      }
    });
    return read ? image : cv::Mat();
  }
  if (!colour && !channels.findChannel("Y")) {
    MessageCapture::report("the OpenEXR file has neither R, G and B nor Y channels");
    return {};
  }
  cv::Mat image(height, width, colour ? CV_32FC3 : CV_32FC1);
  FreshRows fresh(image);  // reserved as the bands come
  Imf::FrameBuffer frame;
  const std::size_t pixel = image.elemSize(), row = image.step[0];
  if (colour) {
    // The channels interleave: each slice starts one float after the last and steps by a whole
    // pixel of 12 bytes. Samples of other types are converted to float by OpenEXR, and channels
    // without a slice, such as alpha, are not delivered.
    frame.insert("B", Imf::Slice::Make(Imf::FLOAT, image.ptr<float>(0), window, pixel, row));
    frame.insert("G", Imf::Slice::Make(Imf::FLOAT, image.ptr<float>(0) + 1, window, pixel, row));
    frame.insert("R", Imf::Slice::Make(Imf::FLOAT, image.ptr<float>(0) + 2, window, pixel, row));
  } else {
    frame.insert("Y", Imf::Slice::Make(Imf::FLOAT, image.ptr<float>(0), window, pixel, row));
  }
  file.setFrameBuffer(frame);
  const bool read = readInBands(window, cancel, [&](int first, int last) {
    fresh.before(last - window.min.y + 1);
    file.readPixels(first, last);
  });
  if (!read) return {};
  // Makes grey pictures three channels too, so callers get one format.
  if (!colour) cv::cvtColor(image, image, cv::COLOR_GRAY2BGR);
  return image;
}

}  // namespace

ExrCheck checkExrFile(const std::string& path) {
  const Descriptor file(path);
  Header header;
  return check(file, header);
}

cv::Mat decodeExr(const std::string& path, const std::atomic<bool>* cancel) {
  const Descriptor file(path);
  Header header;
  const ExrCheck checked = check(file, header);
  if (checked.result != ExrCheck::kGood) {
    const std::string what = checked.result == ExrCheck::kDamaged ? "OpenEXR data is damaged: " : "OpenEXR file not read: ";
    MessageCapture::report((what + checked.why).c_str());
    return {};
  }
  try {
    CancellableStream stream(path, file, cancel);
    return readChannels(stream, cancel);
  } catch (const std::exception& error) {
    // A cancelled read throws as well, so the flag tells a cancel from damage and lets it pass
    // without a message. Any other standard exception raised while decoding is reported as damage.
    if (!cancelled(cancel)) MessageCapture::report((std::string("OpenEXR data is damaged: ") + error.what()).c_str());
    return {};
  }
}

}  // namespace Zal::io::detail
