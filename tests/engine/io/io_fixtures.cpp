/*
 * Builds, writes and reads back the small files the image tests work on, and compares pixels. EXIF
 * blocks are laid out byte by byte as a TIFF structure and then handed to FreeImage as raw
 * metadata of a JPEG; JPEG segments and PNG chunks are returned as strings for tests to splice
 * into files. Embedded profiles come back by two ways, a walk over the chunks for PNG and
 * FreeImage for the rest.
 */
#include "io_fixtures.h"

#include "support/test_images.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <unistd.h>
#include <zlib.h>

#include <QByteArray>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zal_io_test {

namespace fs = std::filesystem;

// The process number keeps test programs running side by side apart, the counter the folders
// within one process. A folder left by an earlier process of the same number is cleared first, so
// each one starts empty.
ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("zal-io-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The error_code overloads keep the destructor from throwing on file system errors. The owner's
  // rights come back first, since a folder made read-only by a test would not let its entries be
  // removed.
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Bytes of a TIFF structure in either byte order.
class TiffWriter {
 public:
  explicit TiffWriter(bool bigEndian) : bigEndian_(bigEndian) {}

  // Writes the low `size` bytes of `value`, growing the buffer with zeros as needed, so places may
  // be filled in any order. For instance put(4, 8, 4) stores 0 0 0 8 when big-endian and 8 0 0 0
  // otherwise.
  void put(std::size_t offset, std::uint32_t value, int size) {
    if (bytes.size() < offset + size) bytes.resize(offset + size);
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
      bytes[offset + i] = std::uint8_t(value >> shift);
    }
  }

  std::vector<std::uint8_t> bytes;

 private:
  bool bigEndian_;
};

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
  std::uint32_t value;
  std::uint32_t denominator;
  std::string text;  // ASCII only
};

// Writes an IFD at `offset` with its rationals and texts after it; returns the offset after
// everything.
std::size_t writeIfd(TiffWriter& tiff, std::size_t offset, const std::vector<Entry>& entries) {
  tiff.put(offset, std::uint32_t(entries.size()), 2);
  // First free byte behind the entry count, the 12-byte entries and the 4-byte link to the next
  // IFD: two entries at offset 8 give 8 + 2 + 24 + 4 = 38.
  std::size_t data = offset + 2 + 12 * entries.size() + 4;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const std::size_t at = offset + 2 + 12 * i;
    tiff.put(at, e.tag, 2);
    tiff.put(at + 2, e.type, 2);
    if (e.type == 2) {
      // Texts longer than four bytes, terminator included, lie outside the entry.
      tiff.put(at + 4, std::uint32_t(e.text.size() + 1), 4);
      tiff.put(at + 8, std::uint32_t(data), 4);
      // Runs one step past the text to write its terminating zero, which the count above includes.
      for (std::size_t k = 0; k <= e.text.size(); ++k) tiff.put(data + k, k < e.text.size() ? std::uint8_t(e.text[k]) : 0, 1);
      data += e.text.size() + 1;
      continue;
    }
    // Numbers are written with a count of one.
    tiff.put(at + 4, 1, 4);
    if (e.type == 5) {
      tiff.put(at + 8, std::uint32_t(data), 4);
      tiff.put(data, e.value, 4);
      tiff.put(data + 4, e.denominator, 4);
      data += 8;
    } else {
      // A SHORT fills the first two bytes of the four-byte value field in either byte order;
      // writing it as four bytes would put a big-endian value in the wrong half.
      tiff.put(at + 8, e.value, e.type == 3 ? 2 : 4);
    }
  }
  tiff.put(offset + 2 + 12 * entries.size(), 0, 4);  // no next IFD
  return data;
}

}  // namespace

std::vector<std::uint8_t> buildExifBlock(const ExifFields& fields) {
  std::vector<Entry> exif;
  // The denominator decides whether a rational is present. Entries are added in ascending tag
  // order, here and for IFD0, as TIFF requires.
  if (fields.exposureTime.second) exif.push_back({0x829A, 5, fields.exposureTime.first, fields.exposureTime.second});
  if (fields.fNumber.second) exif.push_back({0x829D, 5, fields.fNumber.first, fields.fNumber.second});
  if (fields.iso) exif.push_back({0x8827, 3, fields.iso, 0});
  if (!fields.lens.empty()) exif.push_back({0xA434, 2, 0, 0, fields.lens});

  std::vector<Entry> ifd0;
  if (!fields.make.empty()) ifd0.push_back({0x010F, 2, 0, 0, fields.make});
  if (!fields.model.empty()) ifd0.push_back({0x0110, 2, 0, 0, fields.model});
  if (fields.orientation) ifd0.push_back({0x0112, 3, fields.orientation, 0});
  // The pointer to the Exif IFD is itself an entry of IFD0, so IFD0's size must count it before it
  // is added. With the maker "Test Camera", an orientation and an exposure time, IFD0 takes 2 + 36
  // + 4 = 42 bytes and its text 12, which puts the Exif IFD at 8 + 42 + 12 = 62, the very offset
  // writeIfd returns below.
  const std::size_t ifd0Size = 2 + 12 * (ifd0.size() + (exif.empty() ? 0 : 1)) + 4;
  std::size_t ifd0Data = 0;
  // Texts are the only data IFD0 keeps outside its entries; rationals added to it would have to be
  // counted here too.
  for (const Entry& e : ifd0) ifd0Data += e.type == 2 ? e.text.size() + 1 : 0;
  if (!exif.empty()) ifd0.push_back({0x8769, 4, std::uint32_t(8 + ifd0Size + ifd0Data), 0});

  TiffWriter tiff(fields.bigEndian);
  tiff.bytes = fields.bigEndian ? std::vector<std::uint8_t>{'M', 'M', 0, 42} : std::vector<std::uint8_t>{'I', 'I', 42, 0};
  tiff.put(4, 8, 4);
  const std::size_t end = writeIfd(tiff, 8, ifd0);
  if (!exif.empty()) writeIfd(tiff, end, exif);

  // Offsets in the structure count from its byte order mark, so this prefix is added only once
  // they are all written.
  std::vector<std::uint8_t> block{'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), tiff.bytes.begin(), tiff.bytes.end());
  return block;
}

void writeJpegWithExif(const std::string& path, const cv::Mat& bgr, const ExifFields& fields) {
  CV_Assert(bgr.type() == CV_8UC3);
  FIBITMAP* bitmap = FreeImage_Allocate(bgr.cols, bgr.rows, 24);
  // FreeImage stores the bottom row first and pads its rows, hence the reversed index and the copy
  // row by row.
  for (int y = 0; y < bgr.rows; ++y)
    std::memcpy(FreeImage_GetScanLine(bitmap, bgr.rows - 1 - y), bgr.ptr(y), std::size_t(bgr.cols) * 3);
  std::vector<std::uint8_t> block = buildExifBlock(fields);
  FITAG* tag = FreeImage_CreateTag();
  FreeImage_SetTagKey(tag, "ExifRaw");
  FreeImage_SetTagType(tag, FIDT_BYTE);
  // Type, count and length go in before the value, because FreeImage uses them to check and copy
  // the data.
  FreeImage_SetTagCount(tag, DWORD(block.size()));
  FreeImage_SetTagLength(tag, DWORD(block.size()));
  FreeImage_SetTagValue(tag, block.data());
  FreeImage_SetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", tag);
  // The bitmap holds its own copy of the tag, so this one is freed here.
  FreeImage_DeleteTag(tag);
  const bool saved = FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), JPEG_QUALITYSUPERB);
  // Unloaded before the check, so that a failed save does not leak the bitmap when it throws.
  FreeImage_Unload(bitmap);
  if (!saved) throw std::runtime_error("cannot write " + path);
}

namespace {

std::string bigEndian16(unsigned v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
std::string bigEndian32(std::uint32_t v) { return bigEndian16(v >> 16) + bigEndian16(v & 0xFFFF); }

}  // namespace

// The length counts its own two bytes but not the marker: a body of 3 bytes says 5. It has 16
// bits, so a body may have at most 65533 bytes.
std::string jpegSegment(unsigned char marker, const std::string& body) {
  return std::string("\xFF") + char(marker) + bigEndian16(unsigned(body.size() + 2)) + body;
}

// The checksum covers type and body but not the length, so a chunk given a false `length` still
// carries the sum of its real content.
std::string pngChunk(const std::string& type, const std::string& body, std::optional<std::uint32_t> length) {
  const std::string typed = type + body;
  const auto sum = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
  return bigEndian32(length.value_or(std::uint32_t(body.size()))) + typed + bigEndian32(sum);
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct stat statusOf(const std::string& path) {
  // Zeroed beforehand, as the result of the call is not looked at.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// Reads four bytes, which the caller must know to be there; 00 00 01 02 gives 258. The cast keeps
// bytes above 0x7F from being sign-extended into the higher ones.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | std::uint8_t(bytes[at + i]);
  return value;
}

// The profile of a PNG's iCCP chunk (name, zero, method, zlib stream), which FreeImage's reader
// does not hand out.
std::string pngProfile(const std::string& path) {
  const std::string bytes = readBytes(path);
  // Starts behind the 8-byte signature. Each step adds the length, type and checksum fields, 12
  // bytes, to the body: a header chunk of 13 bytes at 8 leads to 33.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = bigEndian32(bytes, at);
    if (bytes.compare(at + 4, 4, "iCCP") == 0) {
      const std::string body = bytes.substr(at + 8, length);
      // Skips the zero that ends the name and the method byte: for a name of four letters the zero
      // is at 4 and the stream starts at 6.
      const std::size_t stream = body.find('\0') + 2;
      // qUncompress wants the expected size first; any large enough value does.
      QByteArray zlib("\x00\x10\x00\x00", 4);
      zlib.append(body.data() + stream, int(body.size() - stream));
      const QByteArray profile = qUncompress(zlib);
      return std::string(profile.constData(), std::size_t(profile.size()));
    }
    at += 12 + length;
  }
  return "";
}

}  // namespace

std::string embeddedProfile(const std::string& path) {
  std::string suffix = fs::path(path).extension().string();
  for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (suffix == ".png") return pngProfile(path);
  // Only the header and metadata are loaded, since the pixels are not needed.
  FIBITMAP* bitmap = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), FIF_LOAD_NOPIXELS);
  if (!bitmap) return "unreadable";
  const FIICCPROFILE* profile = FreeImage_GetICCProfile(bitmap);
  // Copied out before the unload, because the profile's memory belongs to the bitmap.
  std::string bytes = profile && profile->data ? std::string(static_cast<const char*>(profile->data), profile->size) : "";
  FreeImage_Unload(bitmap);
  return bytes;
}

std::string photoPath() { return tarnwick::testing::testdataPath("brackets/Flowers/Flowers2.jpg"); }

// The index must keep matching the file photoPath() names, as tests use the two as one picture.
cv::Mat photo(double megapixels) { return tarnwick::testing::loadBracketSet("Flowers", megapixels)[1]; }

double maxDifference(const cv::Mat& a, const cv::Mat& b) { return cv::norm(a, b, cv::NORM_INF); }

// The L1 norm sums over all channels, so the divisor is pixels times channels: a sum of 12 over
// two BGR pixels gives 2.0.
double meanDifference(const cv::Mat& a, const cv::Mat& b) {
  return cv::norm(a, b, cv::NORM_L1) / double(a.total() * a.channels());
}

}  // namespace zal_io_test
