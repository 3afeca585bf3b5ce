/*
 * Checks the display texts for exposure time, aperture and ISO, and the in-place reset of an EXIF
 * block's orientation. The reset tests build blocks with buildExifBlock and then patch or compare
 * bytes at fixed offsets. They therefore rely on its layout: a 6-byte prefix, the 8-byte TIFF
 * header, then IFD0 with the orientation as its first entry.
 */
#include "exif_block.h"
#include "exif_reader.h"

#include "io_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zal_io_test;
using namespace Zal::io::detail;

TEST(ExifTexts, ReadLikeACameraDisplay) {
  // 0.004 reads as a fraction since 1 / 0.004 = 250, but a third of a second reads as the decimal
  // 0.3; the table leaves open where between them the style changes.
  const struct {
    double seconds;
    const char* text;
  } exposures[] = {{1.0 / 125, "1/125 s"}, {1.0 / 4000, "1/4000 s"}, {0.004, "1/250 s"}, {1.0 / 3, "0.3 s"},
                   {0.5, "0.5 s"},         {2.0, "2 s"},              {2.5, "2.5 s"},    {30.0, "30 s"}};
  for (const auto& e : exposures) EXPECT_EQ(exposureTimeText(e.seconds), e.text) << e.seconds;
  const struct {
    double fNumber;
    const char* text;
  } apertures[] = {{8.0, "f/8"}, {5.6, "f/5.6"}, {2.8, "f/2.8"}, {11.0, "f/11"}, {1.4, "f/1.4"}};
  for (const auto& a : apertures) EXPECT_EQ(apertureText(a.fNumber), a.text) << a.fNumber;
  EXPECT_EQ(isoText(100), "ISO 100");
  EXPECT_EQ(isoText(6400), "ISO 6400");
}

// Offset of IFD0's first entry's value field in a block from buildExifBlock.
constexpr std::size_t kFirstValue = 6 + 8 + 2 + 8;

TEST(ResetOrientationInExifBlock, WritesOneInTheBlocksByteOrder) {
  for (const bool bigEndian : {false, true}) {
    std::vector<std::uint8_t> block = buildExifBlock({.orientation = 6, .iso = 100, .bigEndian = bigEndian});
    // Comparing the whole block also proves that nothing but the value's two bytes changes: 00 01
    // in big-endian, 01 00 in little-endian.
    std::vector<std::uint8_t> expected = block;
    expected[kFirstValue] = bigEndian ? 0 : 1;
    expected[kFirstValue + 1] = bigEndian ? 1 : 0;
    EXPECT_TRUE(resetOrientationInExifBlock(block.data(), block.size()));
    EXPECT_EQ(block, expected) << "big-endian " << bigEndian;
  }
}

TEST(ResetOrientationInExifBlock, LeavesBlocksWithoutOrMalformedAroundTheEntryUntouched) {
  // Starts from 3, not 1, so that an unwanted reset would alter the bytes.
  const std::vector<std::uint8_t> good = buildExifBlock({.orientation = 3});
  std::vector<std::uint8_t> badHeader = good;
  badHeader[6] = 'X';
  std::vector<std::uint8_t> ifdOutside = good;
  ifdOutside[6 + 4] = 0xF0;  // IFD0 offset far past the end
  std::vector<std::uint8_t> hugeCount = good;
  // Both count bytes are 0xFF, so the count is 65535 in either byte order, and 12-byte entries
  // would need 786420 bytes.
  hugeCount[6 + 8] = 0xFF;
  hugeCount[6 + 9] = 0xFF;
  std::vector<std::uint8_t> wrongType = good;
  wrongType[6 + 8 + 2 + 2] = 4;  // LONG instead of SHORT
  const struct {
    const char* what;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"no orientation", buildExifBlock({.iso = 200})},
      {"not an EXIF block", badHeader},
      {"cut inside IFD0", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
      {"only the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 6)},
      {"IFD0 beyond the end", ifdOutside},
      {"entry count beyond the end", hugeCount},
      {"orientation of another type", wrongType},
  };
  for (const auto& c : cases) {
    // An exact-size copy, so that reading past the end shows under the address sanitizer.
    std::vector<std::uint8_t> block = c.block;
    block.shrink_to_fit();
    EXPECT_FALSE(resetOrientationInExifBlock(block.data(), block.size())) << c.what;
    EXPECT_EQ(block, c.block) << c.what;
  }
}

}  // namespace
