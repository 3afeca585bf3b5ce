// Crafted files that declare huge pictures, are cut short or damaged: each is refused with its
// own message, quickly and without allocating the picture it declares.
#include "byte_strings.h"
#include "zal/io/image_decoder.h"
#include "support/photographs.h"
#include "support/sanitizer_sweep.h"
#include "zal/io/image_encoder.h"

#include "io_fixtures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>
#include <string>

namespace {

using namespace zal_io_test;
using namespace std::string_literals;
using Zal::io::decodeImageFile;

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A small real picture written in the format of `name`'s suffix, read back as bytes.
std::string encoded(const ScratchFolder& folder, const std::string& name, const cv::Mat& image) {
  const std::string path = folder.file("source-" + name);
  const Zal::io::IoStatus saved = Zal::io::saveImageFile(path, image);
  EXPECT_TRUE(saved.ok()) << saved.message;
  return readBytes(path);
}

// The JPEG with its frame header declaring width x height.
std::string jpegDeclaring(std::string jpeg, unsigned width, unsigned height) {
  const std::size_t frame = jpeg.find("\xFF\xC0");
  EXPECT_NE(frame, std::string::npos);
  jpeg[frame + 5] = char(height >> 8), jpeg[frame + 6] = char(height & 0xFF);
  jpeg[frame + 7] = char(width >> 8), jpeg[frame + 8] = char(width & 0xFF);
  return jpeg;
}

std::string tiffEntry(unsigned tag, unsigned type, std::uint32_t value, std::uint32_t count = 1) {
  return le16(tag) + le16(type) + le32(count) + (type == 3 ? le16(value) + le16(0) : le32(value));
}

// An uncompressed picture declared whole, width x height, of which `present` bytes are there: grey,
// or with three planes RGB stored one plane per sample, each plane a single strip.
std::string tiffDeclaring(std::uint32_t width, std::uint32_t height, unsigned planes = 1, std::size_t present = 100) {
  constexpr unsigned kShort = 3, kLong = 4, kEntries = 10;
  const std::uint32_t plane = width * height;
  // Several strips have their offsets and sizes in two lists after the directory.
  const bool lists = planes > 1;
  const std::uint32_t offsetList = 8 + 2 + kEntries * 12 + 4, sizeList = offsetList + 4 * planes;
  const std::uint32_t stripOffset = lists ? sizeList + 4 * planes : offsetList;
  std::string offsets, sizes;
  for (unsigned p = 0; p < planes; ++p) offsets += le32(stripOffset + p * plane), sizes += le32(plane);
  return "II*\0"s + le32(8) + le16(kEntries) + tiffEntry(256, kLong, width) + tiffEntry(257, kLong, height) +
         tiffEntry(258, kShort, 8) + tiffEntry(259, kShort, 1) + tiffEntry(262, kShort, lists ? 2 : 1) +
         tiffEntry(273, kLong, lists ? offsetList : stripOffset, planes) + tiffEntry(277, kShort, planes) +
         tiffEntry(278, kLong, height) + tiffEntry(279, kLong, lists ? sizeList : plane, planes) +
         tiffEntry(284, kShort, lists ? 2 : 1) + le32(0) + (lists ? offsets + sizes : ""s) + std::string(present, '\x80');
}

// A two-colour GIF whose screen and frame declare width x height.
std::string gifDeclaring(unsigned width, unsigned height) {
  return "GIF89a"s + le16(width) + le16(height) + "\x80\0\0"s + "\0\0\0\xFF\xFF\xFF"s + "\x2C"s + le32(0) +
         le16(width) + le16(height) + "\0"s + "\x02\x02\x44\x01\0"s + "\x3B"s;
}

// An RLE-compressed BMP declaring width x height.
std::string bmpDeclaring(std::uint32_t width, std::uint32_t height) {
  const std::string palette(256 * 4, '\0');
  const std::string pixels = "\0\x01"s;  // end of bitmap
  const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size());
  return "BM"s + le32(offset + 2) + le32(0) + le32(offset) + le32(40) + le32(width) + le32(height) + le16(1) +
         le16(8) + le32(1) + le32(2) + le32(2835) + le32(2835) + le32(256) + le32(0) + palette + pixels;
}

struct Case {
  std::string name;
  std::string bytes;
  const char* says;
};

void expectRefused(const ScratchFolder& folder, const Case& c) {
  const std::string path = folder.file(c.name);
  writeBytes(path, c.bytes);
  const Zal::io::DecodeResult result = decodeImageFile(path);
  EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed) << c.name << ": " << result.status.message;
  EXPECT_NE(result.status.message.find(c.says), std::string::npos) << c.name << ": " << result.status.message;
  EXPECT_TRUE(result.decoded.image.empty()) << c.name;
}

TEST(HostileInput, PictureBombsAndDamagedFilesAreRefusedWithoutAllocatingThePicture) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat small = photo(0.05);
  const std::string jpeg = encoded(folder, "small.jpg", small);
  const std::string tiff = encoded(folder, "small.tif", small);
  const std::string bmp = encoded(folder, "small.bmp", small);
  const std::string png = encoded(folder, "small.png", small);
  const std::string jpegCut = jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9";
  const Case cases[] = {
      {"bomb.jpg", jpegDeclaring(jpeg.substr(0, 900) + "\xFF\xD9", 20000, 20000), "is too large (20000 x 20000)"},
      {"bomb.tif", tiffDeclaring(10272, 65512), "is too large (10272 x 65512)"},
      {"bomb.gif", gifDeclaring(65499, 64999), "is too large (65499 x 64999)"},
      // 400 megapixels in 40 KB by the rule for JPEG, more than LZW reaches; within its reach, but
      // with the data missing.
      {"bomb-40-kb.gif", gifDeclaring(20000, 20000) + std::string(40000, '\0'), "is too large (20000 x 20000)"},
      {"cut-80-kb.gif", gifDeclaring(14000, 14000) + std::string(80000, '\0'), "is truncated or damaged"},
      {"bomb.bmp", bmpDeclaring(50000, 50000), "is too large (50000 x 50000)"},
      {"cut-closed.jpg", jpegCut, "is truncated or damaged"},
      {"cut-strip.tif", tiffDeclaring(100, 100), "is truncated or damaged"},
      {"cut-planes.tif", tiffDeclaring(64, 48, 3, 64 * 48 * 3 / 2), "is truncated or damaged"},
      // The whole picture or each plane in one strip, so large that it is read by rows.
      {"cut-large-strip.tif", tiffDeclaring(2400, 2000, 1, 2400 * 2000 / 2), "is truncated or damaged"},
      {"cut-large-planes.tif", tiffDeclaring(2400, 2000, 3, 2400 * 2000 * 3 / 2), "is truncated or damaged"},
      {"half.tif", tiff.substr(0, tiff.size() / 2), "is truncated or damaged"},
      {"half.bmp", bmp.substr(0, bmp.size() / 2), "is truncated or damaged"},
      {"half.png", png.substr(0, png.size() / 2), "is truncated or damaged"},
      {"cut-header.gif", gifDeclaring(64, 64).substr(0, 11), "is truncated or damaged"},
  };
  const long before = peakKilobytes();
  for (const Case& c : cases) expectRefused(folder, c);
  EXPECT_LT(peakKilobytes() - before, tarnwick::testing::peakGrowthLimit(100 * 1024)) << "kilobytes of peak growth";
}

TEST(HostileInput, AnOpenExrCutAnywhereIsRefusedAndEnds) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  cv::Mat radiance;
  photo(0.01).convertTo(radiance, CV_32FC3, 1.0 / 255);
  const std::string exr = encoded(folder, "small.exr", radiance);
  // Every cut within the first kilobyte (the header and the chunk offsets), then some in the data.
  for (std::size_t length = 1; length < exr.size(); length += length < 1024 ? 1 : exr.size() / 16) {
    const std::string path = folder.file("cut.exr");
    writeBytes(path, exr.substr(0, length));
    const Zal::io::DecodeResult result = decodeImageFile(path);
    EXPECT_LT(result.status.code, 0) << "cut at " << length;
  }
}

TEST(HostileInput, AFileWithinTheLimitsStillDecodesAndALowerLimitRefusesIt) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const std::string path = folder.file("small.png");
  writeBytes(path, encoded(folder, "small.png", photo(0.05)));
  EXPECT_TRUE(decodeImageFile(path).status.ok());
  Zal::io::DecodeOptions options;
  options.maxPixels = 1000;
  const Zal::io::DecodeResult limited = decodeImageFile(path, options);
  EXPECT_EQ(limited.status.code, Zal::io::kDecodeFailed);
  EXPECT_NE(limited.status.message.find("is too large ("), std::string::npos) << limited.status.message;
}

// A fixed, seeded run of mutated small files of every format: each decode ends with a picture or
// a failure code, never a crash or a hang, and never allocates much.
TEST(HostileInput, MutatedFilesOfEveryFormatDecodeOrFail) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  ScratchFolder folder;
  const cv::Mat small = photo(0.01);
  cv::Mat radiance;
  small.convertTo(radiance, CV_32FC3, 1.0 / 255);
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const char* name : {"seed.jpg", "seed.png", "seed.tif", "seed.bmp"}) seeds.emplace_back(name, encoded(folder, name, small));
  for (const char* name : {"seed.hdr", "seed.exr"}) seeds.emplace_back(name, encoded(folder, name, radiance));
  seeds.emplace_back("seed.gif", gifDeclaring(16, 16));

  std::mt19937 random(46);
  const long before = peakKilobytes();
  for (const auto& [name, bytes] : seeds) {
    for (int round = 0; round < 60; ++round) {
      std::string mutated = bytes;
      const int edits = 1 + int(random() % 8);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % mutated.size();
        switch (random() % 3) {
          case 0: mutated[at] = char(random()); break;
          case 1: mutated[at] = char(mutated[at] ^ (1 << (random() % 8))); break;
          default: mutated.resize(std::max<std::size_t>(1, at)); break;
        }
      }
      const std::string path = folder.file("mutated-" + name);
      writeBytes(path, mutated);
      const Zal::io::DecodeResult result = decodeImageFile(path);
      if (result.status.ok()) EXPECT_FALSE(result.decoded.image.empty()) << name << " round " << round;
      else EXPECT_TRUE(result.decoded.image.empty()) << name << " round " << round;
    }
  }
  EXPECT_LT(peakKilobytes() - before, tarnwick::testing::peakGrowthLimit(100 * 1024)) << "kilobytes of peak growth";
}

}  // namespace
