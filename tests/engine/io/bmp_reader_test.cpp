// BMP files of every layout the reader takes, hand-built, read to exactly the pixels OpenCV's own
// decoder gives, and refused where it refuses them.
#include "bmp_reader.h"
#include "io_fixtures.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Zal::io::detail::decodeBmp;
using zal_io_test::ScratchFolder;

// Builds BMP files byte by byte and holds decodeBmp against OpenCV's imread on the same file. A
// Bmp value carries the header fields, masks, palette and stored pixels, and bytes() joins them
// into a file. The cases mostly start from plain() or runLengths(), which give a complete picture,
// and then change the fields they are about. Readable variants must match imread in every pixel,
// while the refused ones must come back empty from both decoders. Numbers are written low byte
// first, as the format demands.
void put16(std::string& out, std::uint32_t value) {
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A file's fields; what a case leaves out is what a plain writer puts there.
struct Bmp {
  std::uint32_t headerSize = 40;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: rows top-down
  std::uint32_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks;    // red, green, blue(, alpha): inside a header of 56 bytes or more, else after it
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB; three bytes each after a 12-byte header
  std::string pixels;                  // as stored, from the file's first row on

  // The header is put together first because the file header states where the pixels start: 14
  // bytes plus header, masks and palette. For a plain 24-bit picture that is 14 + 40 = 54.
  std::string bytes() const {
    std::string header;
    // The 12-byte header holds width and height in 16 bits each and has no room for compression,
    // colour count or masks, so those fields of the struct are ignored here.
    if (headerSize == 12) {
      put32(header, 12);
      put16(header, std::uint32_t(width));
      put16(header, std::uint32_t(height));
      put16(header, 1);
      put16(header, bits);
    } else {
      put32(header, headerSize);
      put32(header, std::uint32_t(width));
      put32(header, std::uint32_t(height));
      put16(header, 1);
      put16(header, bits);
      put32(header, compression);
      put32(header, std::uint32_t(pixels.size()));
      put32(header, 2835);
      put32(header, 2835);
      put32(header, coloursUsed);
      put32(header, 0);
      // These four values take bytes 40 to 55 of the header; a mask the case leaves out is written
      // as 0.
      if (headerSize >= 56)
        for (std::size_t i = 0; i < 4; ++i) put32(header, i < masks.size() ? masks[i] : 0);
      // Pads a long header with zeros, for instance from 56 to 124 bytes, and cuts the fields off
      // for a size below 40, such as the 20 bytes of a refused case.
      header.resize(headerSize, '\0');
      // Masks outside the header stand between it and the palette. They must be added after the
      // resize, which would cut them off again.
      if (headerSize < 56)
        for (std::uint32_t mask : masks) put32(header, mask);
    }
    // A colour 0xRRGGBB goes out as blue, green, red: put16 writes the low two bytes, and the red
    // byte follows.
    for (std::uint32_t colour : palette) {
      put16(header, colour & 0xFFFF);
      header += char((colour >> 16) & 0xFF);
      if (headerSize != 12) header += '\0';
    }
    std::string file = "BM";
    put32(file, std::uint32_t(14 + header.size() + pixels.size()));
    put32(file, 0);
    put32(file, std::uint32_t(14 + header.size()));
    return file + header + pixels;
  }
};

// Rows of `rowBytes` bytes (padding included) of varied bytes.
std::string noise(std::size_t rowBytes, int rows, std::uint32_t seed) {
  std::string bytes(rowBytes * std::size_t(rows), '\0');
  for (char& b : bytes) {
    // A linear congruential step that wraps around in unsigned arithmetic. The byte is taken from
    // the top because the low bits of such a sequence repeat after few steps. The same seed gives
    // the same bytes, so a failure can be repeated.
    seed = seed * 1664525u + 1013904223u;
    b = char(seed >> 24);
  }
  return bytes;
}

// Varied colours that are the same for the same seed; the mask keeps the unused top byte at 0.
std::vector<std::uint32_t> colours(int count, std::uint32_t seed) {
  std::vector<std::uint32_t> palette(static_cast<std::size_t>(count));
  for (auto& c : palette) {
    seed = seed * 22695477u + 1u;
    c = seed & 0xFFFFFF;
  }
  return palette;
}

// Rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, hence 16 bytes of which 15 hold pixels.
std::size_t rowBytes(int width, int bits) { return (std::size_t(width) * bits + 31) / 32 * 4; }

Bmp plain(int width, int height, int bits) {
  Bmp bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bits = std::uint32_t(bits);
  // Pictures of up to 8 bits store indices and need a palette, here the full one: 16 colours for 4
  // bits. coloursUsed stays 0, which in a BMP means just that full number.
  if (bits <= 8) bmp.palette = colours(1 << bits, std::uint32_t(bits));
  // The sign of the height only says in which order the rows are stored, so their number is its
  // magnitude.
  bmp.pixels = noise(rowBytes(width, bits), height < 0 ? -height : height, std::uint32_t(width * 31 + bits));
  return bmp;
}

// Run-length data given as its bytes.
Bmp runLengths(int width, int height, int bits, std::initializer_list<int> data) {
  Bmp bmp = plain(width, height, bits);
  // In the header 1 stands for run lengths of 8-bit pixels and 2 for those of 4-bit pixels.
  bmp.compression = bits == 8 ? 1 : 2;
  // Only the fields and the palette of the plain picture are wanted; its uncompressed rows make
  // way for the given bytes.
  bmp.pixels.clear();
  for (int b : data) bmp.pixels += char(b);
  return bmp;
}

struct Variant {
  const char* name;
  Bmp bmp;
};

std::vector<Variant> readableVariants() {
  std::vector<Variant> v;
  v.push_back({"24-bit, padded rows", plain(5, 3, 24)});
  v.push_back({"24-bit, top-down", plain(5, -3, 24)});
  v.push_back({"32-bit", plain(4, 3, 32)});
  v.push_back({"16-bit 5-5-5", plain(5, 4, 16)});
  v.push_back({"8-bit colour palette", plain(7, 5, 8)});
  v.push_back({"8-bit, top-down", plain(7, -5, 8)});
  // Odd widths leave part of the last pixel byte unused: 7 pixels of 4 bits fill three and a half
  // bytes, and 13 pixels of 1 bit fill one byte and 5 bits.
  v.push_back({"4-bit, odd width", plain(7, 3, 4)});
  v.push_back({"1-bit", plain(13, 3, 1)});
  {
    Bmp b = plain(9, 4, 8);
    b.coloursUsed = 16;  // indices past the palette are black
    // The stored palette shrinks along with the field, or the file would hold more colours than
    // its header announces.
    b.palette.resize(16);
    v.push_back({"8-bit, 16 colours used", b});
  }
  {
    Bmp b = plain(6, 3, 8);
    // Repeats the lowest byte in all three colours: 0x5A x 0x010101 = 0x5A5A5A. The greys come in
    // no order, so an index cannot pass for its own grey value.
    for (auto& c : b.palette) c = (c & 0xFF) * 0x010101;
    v.push_back({"8-bit grey palette", b});
  }
  // The set bits of a mask mark a colour's place in the pixel: 0xF800, 0x7E0 and 0x1F give 5, 6
  // and 5 bits, while 0x7C00, 0x3E0 and 0x1F give 5 each.
  for (auto [bits, masks] : {std::pair{16u, std::vector<std::uint32_t>{0xF800, 0x7E0, 0x1F}},
                             std::pair{16u, std::vector<std::uint32_t>{0x7C00, 0x3E0, 0x1F}},
                             std::pair{32u, std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF}}}) {
    Bmp b = plain(5, 3, int(bits));
    // Compression 3 leaves the pixels uncompressed and announces colour masks.
    b.compression = 3;
    b.masks = masks;
    v.push_back({bits == 16 ? (masks[0] == 0xF800 ? "16-bit 5-6-5" : "16-bit 5-5-5 with masks") : "32-bit with masks after the header", b});
  }
  for (auto [name, masks] : {std::pair{"32-bit with alpha, large header", std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                             std::pair{"32-bit, 10 bits a colour: the masks are not read", std::vector<std::uint32_t>{0x3FF00000, 0xFFC00, 0x3FF, 0}}}) {
    Bmp b = plain(5, 3, 32);
    // At this size the masks lie inside the header and there is no palette, so the pixels start at
    // 14 + 124 = 138.
    b.headerSize = 124;
    b.compression = 3;
    b.masks = masks;
    v.push_back({name, b});
  }
  {
    Bmp b = plain(6, 3, 8);
    // With three bytes a colour the palette takes 768 bytes, and the pixels start at 14 + 12 + 768
    // = 794.
    b.headerSize = 12;
    v.push_back({"oldest header, palette", b});
    Bmp c = plain(6, 3, 24);
    c.headerSize = 12;
    v.push_back({"oldest header, 24-bit", c});
  }
  // Run lengths: runs, literal runs (padded to words), a delta, an end of row and an end of picture
  // that leave pixels to the palette's first colour.
  v.push_back({"8-bit run lengths", runLengths(8, 5, 8, {3, 5, 0, 3, 1, 2, 3, 0, 2, 7,  // row 0, filled by a run
                                                         0, 0,                        // its end of row, ignored
                                                         0, 2, 2, 0, 1, 9, 0, 0,      // row 1: delta, run, end of row
                                                         0, 4, 1, 2, 3, 4, 4, 6,      // row 2
                                                         0, 2, 3, 1,                  // a delta into row 4
                                                         2, 8, 0, 1})});              // the end of the picture
  // The data are pairs of count and colour: {3, 7} fills row 0 with colour 7, {0, 0} ends the row,
  // {2, 1} sets two pixels of row 1, and the last {0, 0} ends that row one pixel short.
  v.push_back({"8-bit run lengths, short last row", runLengths(3, 2, 8, {3, 7, 0, 0, 2, 1, 0, 0})});
  // A byte holds two colours that a run uses in turn: {5, 0x12} gives 1, 2, 1, 2, 1. The literal
  // run {0, 3, 0x34, 0x50} adds 3, 4, 5, so row 0 ends after 8 of its 9 pixels.
  v.push_back({"4-bit run lengths", runLengths(9, 3, 4, {5, 0x12, 0, 3, 0x34, 0x50, 0, 0,  // row 0
                                                          0, 2, 4, 1, 0, 3, 0xAB, 0, 0, 0,   // row 1: delta, literal run
                                                          9, 0xCD, 0, 1})});                 // row 2
  return v;
}

TEST(BmpReader, EveryLayoutGivesThePixelsOpenCvGives) {
  ScratchFolder folder;
  for (const auto& [name, bmp] : readableVariants()) {
    SCOPED_TRACE(name);
    const std::string path = folder.file("v.bmp");
    zal_io_test::writeBytes(path, bmp.bytes());
    // IMREAD_COLOR turns grey and palette files into 8-bit BGR as well, the one type expected of
    // decodeBmp.
    const cv::Mat expected = cv::imread(path, cv::IMREAD_COLOR);
    ASSERT_FALSE(expected.empty());
    const cv::Mat decoded = decodeBmp(path);
    ASSERT_EQ(decoded.type(), CV_8UC3);
    // cv::norm needs two images of equal size and type, so both are asserted before the pixels are
    // compared.
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_EQ(cv::norm(decoded, expected, cv::NORM_INF), 0.0);
  }
}

// What FreeImage writes, run-length coded too, on a picture with flat stretches and detail.
TEST(BmpReader, FilesOfAnotherWriterGiveThePixelsOpenCvGives) {
  ScratchFolder folder;
  const int width = 37, height = 23;
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 8);
  RGBQUAD* palette = FreeImage_GetPalette(bitmap);
  // The first component is the index itself, so no two entries are alike and a wrong index always
  // changes the colour.
  for (int i = 0; i < 256; ++i) palette[i] = {BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
  // The first 20 of the 37 columns hold one value a row, which suits runs. The other 17 change
  // from pixel to pixel in all rows but the first, which calls for literal data.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) FreeImage_GetScanLine(bitmap, y)[x] = BYTE(x < 20 ? y * 3 : (x * y * 13) & 0xFF);
  const struct {
    const char* name;
    int flags;
  } writes[] = {{"palette.bmp", BMP_DEFAULT}, {"runs.bmp", BMP_SAVE_RLE}};
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    const std::string path = folder.file(w.name);
    ASSERT_TRUE(FreeImage_Save(FIF_BMP, bitmap, path.c_str(), w.flags));
    const cv::Mat expected = cv::imread(path, cv::IMREAD_COLOR);
    ASSERT_FALSE(expected.empty());
    const cv::Mat decoded = decodeBmp(path);
    ASSERT_EQ(decoded.size(), expected.size());
    EXPECT_EQ(cv::norm(decoded, expected, cv::NORM_INF), 0.0);
  }
  FreeImage_Unload(bitmap);
}

TEST(BmpReader, RefusesWhatOpenCvRefuses) {
  ScratchFolder folder;
  const std::string whole = plain(5, 3, 24).bytes();
  Bmp twoBit = plain(8, 2, 2);
  Bmp oddMasks = plain(4, 2, 16);
  oddMasks.compression = 3;
  // Four bits for each colour, which is neither the 5-5-5 nor the 5-6-5 layout.
  oddMasks.masks = {0xF000, 0xF00, 0xF0};
  Bmp tooManyColours = plain(4, 2, 8);
  tooManyColours.coloursUsed = 300;
  Bmp noWidth = plain(0, 2, 24);
  Bmp jpegInside = plain(4, 2, 24);
  jpegInside.compression = 4;
  Bmp tinyHeader = plain(4, 2, 24);
  tinyHeader.headerSize = 20;
  // The last six bytes are the end mark of the third row, the run of the fourth and the end of the
  // picture. The case below cuts off just these.
  const std::string runs = runLengths(8, 4, 8, {8, 1, 0, 0, 8, 2, 0, 0, 8, 3, 0, 0, 8, 4, 0, 1}).bytes();
  // The two runs that go too far try to put 5 pixels into a row of 4. The literal one carries a
  // padding byte after its five values, so that its length is the only thing wrong with it.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a picture", "just some text, long enough to hold a header or two"},
      {"a cut header", whole.substr(0, 20)},
      {"run lengths cut short", runs.substr(0, runs.size() - 6)},
      {"a run past the row's end", runLengths(4, 2, 8, {5, 1, 0, 1}).bytes()},
      {"a literal run past the row's end", runLengths(4, 2, 8, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}).bytes()},
      {"2-bit pixels", twoBit.bytes()},
      {"16 bits with other masks", oddMasks.bytes()},
      {"more than 256 colours", tooManyColours.bytes()},
      {"no width", noWidth.bytes()},
      {"JPEG inside", jpegInside.bytes()},
      {"an unknown header size", tinyHeader.bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file("bad.bmp");
    zal_io_test::writeBytes(path, c.bytes);
    // OpenCV has to refuse the same bytes, or the refusal expected of decodeBmp would have nothing
    // to rest on.
    EXPECT_TRUE(cv::imread(path, cv::IMREAD_COLOR).empty());
    EXPECT_TRUE(decodeBmp(path).empty());
  }
  // A file that does not exist gives an empty image too, so a caller cannot tell it from an
  // unreadable one by the result.
  EXPECT_TRUE(decodeBmp(folder.file("missing.bmp")).empty());
}

}  // namespace
