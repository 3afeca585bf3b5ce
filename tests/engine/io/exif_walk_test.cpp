// The orientation reset's walk over hand-built raw EXIF blocks: sub-IFDs, the MakerNote stop,
// offsets out of range, cycles and damaged blocks.
#include "exif_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Zal::io::detail;

constexpr std::uint16_t kOrientation = 274, kExifIfd = 34665, kGpsIfd = 34853, kInteropIfd = 40965,
                        kMakerNote = 37500;
constexpr std::uint16_t kByte = 1, kShort = 3, kLong = 4, kUndefined = 7;
constexpr std::size_t kTiffLength = 400;
// Where the hand-built blocks put their IFDs, counted from the TIFF header.
constexpr std::uint32_t kIfd0 = 8, kExif = 100, kGps = 200, kInterop = 300;

struct Entry {
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint32_t value;  // the inline value (a SHORT in the first two bytes) or the data's offset
};

struct Ifd {
  std::uint32_t offset;
  std::vector<Entry> entries;
  std::uint32_t next = 0;  // the link to the following IFD
};

Entry orientation() { return {kOrientation, kShort, 1, 6}; }
Entry pointer(std::uint16_t tag, std::uint32_t to) { return {tag, kLong, 1, to}; }

class Block {
 public:
  Block(bool bigEndian, const std::vector<Ifd>& ifds) : bigEndian_(bigEndian), tiff_(kTiffLength, 0) {
    const char* mark = bigEndian ? "MM" : "II";
    tiff_[0] = std::uint8_t(mark[0]);
    tiff_[1] = std::uint8_t(mark[1]);
    put(2, 42, 2);
    put(4, kIfd0, 4);
    for (const Ifd& ifd : ifds) {
      put(ifd.offset, ifd.entries.size(), 2);
      for (std::size_t i = 0; i < ifd.entries.size(); ++i) {
        const Entry& e = ifd.entries[i];
        const std::size_t at = ifd.offset + 2 + 12 * i;
        put(at, e.tag, 2);
        put(at + 2, e.type, 2);
        put(at + 4, e.count, 4);
        put(at + 8, e.value, exifTypeSize(e.type) * e.count == 2 ? 2 : 4);
      }
      put(ifd.offset + 2 + 12 * ifd.entries.size(), ifd.next, 4);
    }
  }

  std::vector<std::uint8_t> bytes() const {
    // IFDs built to run past the end are cut there.
    std::vector<std::uint8_t> block{'E', 'x', 'i', 'f', 0, 0};
    block.insert(block.end(), tiff_.begin(), tiff_.begin() + kTiffLength);
    return block;
  }

 private:
  void put(std::size_t at, std::uint32_t value, int size) {
    if (tiff_.size() < at + size) tiff_.resize(at + size, 0);
    for (int i = 0; i < size; ++i)
      tiff_[at + (bigEndian_ ? size - 1 - i : i)] = std::uint8_t(value >> (8 * i));
  }

  bool bigEndian_;
  std::vector<std::uint8_t> tiff_;
};

// The orientation value of entry `index` of the IFD at `ifd`.
std::uint16_t orientationOf(const std::vector<std::uint8_t>& block, bool bigEndian, std::uint32_t ifd, int index) {
  return readExifUInt16(bigEndian, block.data() + 6 + ifd + 2 + 12 * index + 8);
}

struct Place {
  std::uint32_t ifd;
  int index;
};

struct WalkCase {
  const char* what;
  std::vector<Ifd> ifds;
  std::vector<Place> reset;  // orientation entries that read 1 afterwards
  std::vector<Place> kept;   // orientation entries that keep their 6
};

std::vector<WalkCase> walkCases() {
  return {
      {"sub-IFDs are walked depth first",
       {{kIfd0, {orientation(), pointer(kExifIfd, kExif), pointer(kGpsIfd, kGps)}},
        {kExif, {orientation(), pointer(kInteropIfd, kInterop)}},
        {kGps, {orientation()}},
        {kInterop, {orientation()}}},
       {{kIfd0, 0}, {kExif, 0}, {kGps, 0}, {kInterop, 0}},
       {}},
      {"a MakerNote ends the walk",
       {{kIfd0, {orientation(), pointer(kExifIfd, kExif), pointer(kGpsIfd, kGps)}},
        {kExif, {orientation(), {kMakerNote, kUndefined, 4, 0}, pointer(kInteropIfd, kInterop)}},
        {kGps, {orientation()}},
        {kInterop, {orientation()}}},
       {{kIfd0, 0}, {kExif, 0}},
       {{kGps, 0}, {kInterop, 0}}},
      {"a sub-IFD at or past the end is skipped",
       {{kIfd0, {pointer(kExifIfd, kTiffLength), pointer(kGpsIfd, 0xFFFFFFF0), orientation()}}},
       {{kIfd0, 2}},
       {}},
      {"an entry whose data runs past the end is skipped, whatever its tag",
       {{kIfd0, {{kMakerNote, kUndefined, 100, kTiffLength - 50}, {kMakerNote, kUndefined, 8, 0xFFFFFFFC},
                 pointer(kExifIfd, kExif)}},
        {kExif, {orientation()}}},
       {{kExif, 0}},
       {}},
      {"pointers back into the chain end",
       {{kIfd0, {pointer(kExifIfd, kIfd0), pointer(kGpsIfd, kExif), orientation()}},
        {kExif, {pointer(kInteropIfd, kExif), pointer(kGpsIfd, kIfd0), orientation()}}},
       {{kIfd0, 2}, {kExif, 2}},
       {}},
      {"the link to IFD1 is not followed",
       {{kIfd0, {{0x010F, kByte, 1, 0}}, kExif}, {kExif, {orientation()}}},
       {},
       {{kExif, 0}}},
      {"an IFD whose entries run past the end is left alone",
       {{kIfd0, {pointer(kExifIfd, kTiffLength - 20)}}, {kTiffLength - 20, {orientation(), orientation()}}},
       {},
       {}},
  };
}

TEST(ExifWalk, ResetsTheOrientationsItReachesInEitherByteOrder) {
  for (const WalkCase& c : walkCases()) {
    for (const bool bigEndian : {false, true}) {
      const std::vector<std::uint8_t> before = Block(bigEndian, c.ifds).bytes();
      std::vector<std::uint8_t> block = before;
      EXPECT_EQ(resetOrientationInExifBlock(block.data(), block.size()), !c.reset.empty()) << c.what;
      for (const Place& p : c.reset) {
        EXPECT_EQ(orientationOf(block, bigEndian, p.ifd, p.index), 1) << c.what << " at " << p.ifd;
        // 1 as a 16-bit number in the block's byte order, over the value's first two bytes.
        const std::size_t value = 6 + p.ifd + 2 + 12 * p.index + 8;
        EXPECT_EQ(block[value], bigEndian ? 0 : 1) << c.what;
        EXPECT_EQ(block[value + 1], bigEndian ? 1 : 0) << c.what;
      }
      for (const Place& p : c.kept) EXPECT_EQ(orientationOf(block, bigEndian, p.ifd, p.index), 6) << c.what;
      std::size_t changed = 0;
      for (std::size_t i = 0; i < block.size(); ++i) changed += block[i] != before[i];
      EXPECT_EQ(changed, c.reset.size()) << c.what << ": only the orientation's low byte changes";
    }
  }
}

// Runs the walk on an exact-size copy, so that a read or write past the end shows under the
// address sanitizer, and checks that it only ever writes the bytes of a 1.
void walkAndCheck(const std::vector<std::uint8_t>& input, const std::string& what) {
  std::vector<std::uint8_t> block = input;
  block.shrink_to_fit();
  resetOrientationInExifBlock(block.data(), block.size());
  for (std::size_t i = 0; i < block.size(); ++i)
    if (block[i] != input[i]) ASSERT_LE(block[i], 1) << what << " wrote at " << i;
}

TEST(ExifWalk, TruncatedBlocksStayInsideAndEnd) {
  for (const WalkCase& c : walkCases()) {
    const std::vector<std::uint8_t> whole = Block(true, c.ifds).bytes();
    for (std::size_t length = 0; length <= whole.size(); ++length)
      walkAndCheck({whole.begin(), whole.begin() + std::ptrdiff_t(length)}, c.what);
  }
}

TEST(ExifWalk, SeededMutationsStayInsideAndEnd) {
  std::mt19937 random(20261214);
  const std::vector<WalkCase> cases = walkCases();
  for (int round = 0; round < 4000; ++round) {
    const WalkCase& c = cases[round % cases.size()];
    std::vector<std::uint8_t> block = Block(round % 2 == 0, c.ifds).bytes();
    const int flips = 1 + int(random() % 6);
    for (int k = 0; k < flips; ++k) {
      const std::size_t at = 6 + random() % (block.size() - 6);
      // Small numbers make offsets and counts that point somewhere inside the block.
      block[at] = std::uint8_t(random() % 3 == 0 ? random() % 16 : random());
    }
    walkAndCheck(block, std::string(c.what) + ", round " + std::to_string(round));
  }
}

// A block goes into an upright picture when its IFD0 can be read and every orientation the walk
// reaches says 1; entries and sub-IFDs outside it are skipped and do not matter.
TEST(ExifWalk, ABlockIsUprightWhenEveryOrientationItReachesSaysOne) {
  const Entry upright{kOrientation, kShort, 1, 1};
  const struct {
    const char* what;
    std::vector<Ifd> ifds;
    bool upright;
  } cases[] = {
      {"entries and a sub-IFD outside",
       {{kIfd0, {upright, {kMakerNote, kUndefined, 100, kTiffLength - 50}, pointer(kExifIfd, kTiffLength + 4)}}}, true},
      {"a sub-IFD running past the end", {{kIfd0, {upright, pointer(kExifIfd, kTiffLength - 20)}}, {kTiffLength - 20, {upright, upright}}},
       true},
      {"an orientation of 6", {{kIfd0, {orientation()}}}, false},
      {"an orientation of 6 in a sub-IFD", {{kIfd0, {upright, pointer(kExifIfd, kExif)}}, {kExif, {orientation()}}}, false},
      {"an orientation whose values lie outside", {{kIfd0, {{kOrientation, kShort, 3, kTiffLength}}}}, false},
      {"an orientation of another type", {{kIfd0, {{kOrientation, kLong, 1, 1}}}}, false},
      {"IFD0 running past the end", {{kIfd0, std::vector<Entry>(40, upright)}}, false},
  };
  for (const auto& c : cases)
    for (const bool bigEndian : {false, true}) {
      const std::vector<std::uint8_t> block = Block(bigEndian, c.ifds).bytes();
      EXPECT_EQ(exifBlockIsUpright(block.data(), block.size()), c.upright) << c.what;
    }
}

TEST(ExifWalk, NumbersAndTypeSizes) {
  const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(readExifUInt16(true, bytes), 0x1234);
  EXPECT_EQ(readExifUInt16(false, bytes), 0x3412);
  EXPECT_EQ(readExifUInt32(true, bytes), 0x12345678u);
  EXPECT_EQ(readExifUInt32(false, bytes), 0x78563412u);
  const std::uint32_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 4, 0};
  for (std::uint32_t type = 0; type < std::size(sizes); ++type) EXPECT_EQ(exifTypeSize(type), sizes[type]) << type;
  EXPECT_EQ(exifTypeSize(0xFFFFFFFF), 0u);
}

}  // namespace
