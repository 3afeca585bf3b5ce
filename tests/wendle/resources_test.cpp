/*
 * Checks the icon and manifest data that wendleFindResource hands out, byte by byte. The group
 * directories come first: their entries lead to image ids, and the lengths they state are held
 * against the images themselves. dibOf then splits an image into header, colour pixels and mask,
 * on which the header, transparency and colour tests work. The icon tests rest on one numbering:
 * groups 101 to 127 own nine images each, in the order of kEntries, so image ids run from 1 to
 * 243.
 */
#include "icon_layout.h"
#include "wendle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace wendle;

// Builds the value from single bytes, low byte first, so neither alignment nor the machine's byte
// order matters.
unsigned read16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The bytes 28 20 04 00 in hex give 0x2028 + 4 * 65536 = 270376.
std::uint32_t read32(const unsigned char* p) { return read16(p) | (static_cast<std::uint32_t>(read16(p + 2)) << 16); }

struct Resource {
  const unsigned char* data;
  size_t size;
};

Resource find(int type, int id) {
  // Starts at a value no test expects, so the size of 0 in UnknownIdsFindNothing can only come
  // from the call writing it.
  size_t size = 12345;
  const unsigned char* data = wendleFindResource(type, id, &size);
  return {data, size};
}

// A size of 256 does not fit a directory byte and is expected as 0. The length is 40 bytes of
// header, 4 for each pixel and the padded mask rows: for size 16, 40 + 1024 + 64 = 1128.
struct EntryCase {
  int size;
  int widthByte;
  int heightByte;
  std::uint32_t bytes;
};

// Sizes in their stored order with the directory bytes consumers read.
constexpr EntryCase kEntries[] = {
    {256, 0, 0, 270376}, {128, 128, 0, 67624}, {96, 96, 96, 38056}, {72, 72, 72, 21640}, {64, 64, 64, 16936},
    {48, 48, 48, 9640},  {32, 32, 32, 4264},   {24, 24, 24, 2440},  {16, 16, 16, 1128},
};

TEST(WendleResources, EveryGroupDirectoryListsItsNineImages) {
  for (int group = 101; group <= 127; ++group) {
    SCOPED_TRACE(group);
    const Resource dir = find(WENDLE_RT_GROUP_ICON, group);
    ASSERT_NE(dir.data, nullptr);
    ASSERT_EQ(dir.size, 6u + 9u * 14u);
    EXPECT_EQ(read16(dir.data), 0u);
    EXPECT_EQ(read16(dir.data + 2), 1u);
    EXPECT_EQ(read16(dir.data + 4), 9u);
    std::uint32_t total = 0;
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(kEntries[i].size);
      // A 6-byte header precedes the 14-byte entries, each of which ends in its 16-bit image id at
      // offset 12.
      const unsigned char* e = dir.data + 6 + 14 * i;
      EXPECT_EQ(e[0], kEntries[i].widthByte);
      EXPECT_EQ(e[1], kEntries[i].heightByte);
      EXPECT_EQ(e[2], 1);
      EXPECT_EQ(e[3], 0);
      EXPECT_EQ(read16(e + 4), 1u);
      EXPECT_EQ(read16(e + 6), 32u);
      EXPECT_EQ(read32(e + 8), kEntries[i].bytes);
      const int imageId = static_cast<int>(read16(e + 12));
      // Ids run on without a gap from group to group: group 102 starts at 9 * 1 + 1 = 10.
      EXPECT_EQ(imageId, 9 * (group - 101) + 1 + i);
      // The count in the directory is the image's real length.
      EXPECT_EQ(find(WENDLE_RT_ICON, imageId).size, kEntries[i].bytes);
      total += read32(e + 8);
    }
    EXPECT_EQ(total, 432104u);
  }
}

// The first id is 9 * (118 - 101) + 1 = 154; written out as plain numbers, the list checks the
// numbering apart from that formula.
TEST(WendleResources, TifGroupOwnsImages154To162) {
  const Resource dir = find(WENDLE_RT_GROUP_ICON, 118);
  ASSERT_NE(dir.data, nullptr);
  std::vector<unsigned> ids;
  for (int i = 0; i < 9; ++i) ids.push_back(read16(dir.data + 6 + 14 * i + 12));
  EXPECT_EQ(ids, (std::vector<unsigned>{154, 155, 156, 157, 158, 159, 160, 161, 162}));
}

// Tries the ids just outside the group and image ranges, a manifest id other than 2, another type
// and a negative id.
TEST(WendleResources, UnknownIdsFindNothing) {
  const struct {
    int type, id;
  } cases[] = {{WENDLE_RT_GROUP_ICON, 100}, {WENDLE_RT_GROUP_ICON, 128}, {WENDLE_RT_ICON, 0},
               {WENDLE_RT_ICON, 244},       {WENDLE_RT_MANIFEST, 1},    {2, 101},
               {WENDLE_RT_GROUP_ICON, -101}};
  for (const auto& c : cases) {
    const Resource r = find(c.type, c.id);
    EXPECT_EQ(r.data, nullptr) << c.type << " " << c.id;
    EXPECT_EQ(r.size, 0u) << c.type << " " << c.id;
  }
  // The size pointer may be null, and repeated lookups must return the same address.
  EXPECT_EQ(wendleFindResource(WENDLE_RT_ICON, 1, nullptr), find(WENDLE_RT_ICON, 1).data);
}

TEST(WendleResources, ManifestAsksToRunAsTheInvoker) {
  const Resource m = find(WENDLE_RT_MANIFEST, 2);
  ASSERT_NE(m.data, nullptr);
  // Built with an explicit length, so the resource needs no terminating zero.
  const std::string text(reinterpret_cast<const char*>(m.data), m.size);
  EXPECT_NE(text.find("level='asInvoker'"), std::string::npos);
  EXPECT_NE(text.find("uiAccess='false'"), std::string::npos);
}

// A stored image split into its parts.
struct Dib {
  int size;
  const unsigned char* header;
  const unsigned char* pixels;  // bottom row first, BGRA
  const unsigned char* mask;
  size_t maskRow;

  unsigned alpha(int x, int y) const { return pixels[(static_cast<size_t>(size - 1 - y) * size + x) * 4 + 3]; }
  const unsigned char* bgra(int x, int y) const { return pixels + (static_cast<size_t>(size - 1 - y) * size + x) * 4; }
  // Mask rows run bottom up too, and the highest bit of a byte is its leftmost pixel: x = 10 is
  // bit 0x20 of byte 1.
  bool masked(int x, int y) const { return mask[(size - 1 - y) * maskRow + x / 8] & (0x80 >> (x % 8)); }
};

Dib dibOf(int imageId, int size) {
  const Resource r = find(WENDLE_RT_ICON, imageId);
  // Rounds a row of one bit per pixel up to whole 32-bit words: 72 pixels take (72 + 31) / 32 = 3
  // words, or 12 bytes.
  const size_t maskRow = (static_cast<size_t>(size) + 31) / 32 * 4;
  return {size, r.data, r.data + 40, r.data + 40 + static_cast<size_t>(size) * size * 4, maskRow};
}

TEST(WendleResources, EveryImageHeaderDescribesColourAndMask) {
  for (int id = 1; id <= 243; ++id) {
    // The place within the group gives the size: id 154 has 153 % 9 = 0, the 256-pixel image.
    const int size = kEntries[(id - 1) % 9].size;
    SCOPED_TRACE(id);
    const Dib d = dibOf(id, size);
    ASSERT_NE(d.header, nullptr);
    EXPECT_EQ(read32(d.header), 40u);
    EXPECT_EQ(read32(d.header + 4), static_cast<std::uint32_t>(size));
    // The height field counts the colour rows and the mask rows together, hence twice the size.
    EXPECT_EQ(read32(d.header + 8), static_cast<std::uint32_t>(2 * size));
    EXPECT_EQ(read16(d.header + 12), 1u);
    EXPECT_EQ(read16(d.header + 14), 32u);
    EXPECT_EQ(read32(d.header + 16), 0u);
    // Covers what follows the header: for size 16, 1024 + 64 = 1088, which is 1128 - 40.
    EXPECT_EQ(read32(d.header + 20), static_cast<std::uint32_t>(size * size * 4 + d.maskRow * size));
    for (int field = 24; field < 40; field += 4) EXPECT_EQ(read32(d.header + field), 0u) << field;
  }
}

TEST(WendleResources, MaskMarksExactlyTheTransparentPixelsInPaddedRows) {
  for (int id = 1; id <= 243; ++id) {
    const int size = kEntries[(id - 1) % 9].size;
    SCOPED_TRACE(id);
    const Dib d = dibOf(id, size);
    EXPECT_EQ(d.maskRow % 4, 0u);
    int transparent = 0, mismatches = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const bool clear = d.alpha(x, y) == 0;
        transparent += clear;
        // Mismatches are counted first, so a bad image reports one number and not a failure for
        // each pixel.
        mismatches += clear != d.masked(x, y);
      }
    EXPECT_EQ(mismatches, 0);
    // Surroundings are transparent, the page in the middle is opaque.
    EXPECT_GT(transparent, 0);
    EXPECT_EQ(d.alpha(size / 2, size / 2), 255u);
    // Bits past the row's last pixel stay clear.
    for (int row = 0; row < size; ++row)
      for (size_t bit = size; bit < d.maskRow * 8; ++bit)
        ASSERT_FALSE(d.mask[row * d.maskRow + bit / 8] & (0x80 >> (bit % 8))) << row << " " << bit;
  }
}

// Pixels within a few levels of a colour, counted over the largest image of a group.
int pixelsNear(int group, int r, int g, int b) {
  const Dib d = dibOf(9 * (group - 101) + 1, 256);
  int count = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const unsigned char* p = d.bgra(x, y);
      // Only opaque pixels count, and each channel may be off by 6: a red of 0xFE takes in 248 to
      // 255.
      count += p[3] == 255 && std::abs(p[2] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[0] - b) <= 6;
    }
  return count;
}

TEST(WendleResources, LabelBandsCarryTheirFamilyColour) {
  struct Family {
    int r, g, b;  // top of the band
    std::vector<int> groups;
  };
  std::vector<Family> families = {{0xFE, 0x51, 0x00, {101, 102, 103, 104}},
                                  {0x00, 0xA7, 0xBB, {}},
                                  {0x00, 0x87, 0xD8, {126, 127}}};
  for (int g = 105; g <= 125; ++g) families[1].groups.push_back(g);
  for (const Family& own : families)
    for (int group : own.groups) {
      SCOPED_TRACE(group);
      // The second and third families lie 32 apart in green, more than twice the tolerance, so no
      // pixel can count for both.
      EXPECT_GT(pixelsNear(group, own.r, own.g, own.b), 200);
      for (const Family& other : families)
        if (&other != &own) EXPECT_EQ(pixelsNear(group, other.r, other.g, other.b), 0);
    }
}

}  // namespace
