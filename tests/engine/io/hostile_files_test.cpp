// A table of crafted files made in the test: damaged EXIF blocks, cut colour profiles and XMP
// packets, OpenEXR headers with every flag and wrong attribute sizes, a tiled TIFF whose tiles all
// point at one block, cut EXR and Radiance files, and the files the fuzzer found. Each ends with a
// picture or a clear error, within a second and without allocating what it declares; a picture
// saved with its metadata never tells a reader to turn it again.
#include "byte_strings.h"
#include "exif_block.h"
#include "io_fixtures.h"
#include "raw_fixtures.h"
#include "saved_metadata.h"
#include "support/sanitizer_sweep.h"
#include "support/wait_limits.h"
#include "zal/io/image_decoder.h"
#include "zal/io/image_encoder.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;
using namespace std::string_literals;

// `count` zero bytes deflated into a zlib stream, fed a little at a time.
std::string deflatedZeros(std::size_t count) {
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
  std::vector<Bytef> zeros(std::size_t(1) << 20), out(std::size_t(1) << 16);
  std::string deflated;
  for (int flush = Z_NO_FLUSH; flush != Z_FINISH;) {
    const std::size_t piece = std::min(count, zeros.size());
    count -= piece;
    flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = zeros.data(), stream.avail_in = uInt(piece);
    do {
      stream.next_out = out.data(), stream.avail_out = uInt(out.size());
      deflate(&stream, flush);
      deflated.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return deflated;
}

// The signature and the header of a picture of `bits` bits a sample, RGB (colour type 2) or grey (0).
std::string pngStart(std::uint32_t width, std::uint32_t height, char bits, char colour = 2) {
  return "\x89PNG\r\n\x1A\n"s + pngChunk("IHDR", be32(width) + be32(height) + bits + colour + "\0\0\0"s);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

cv::Mat picture(int width, int height) {
  cv::Mat image(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 4), uchar(y * 4), uchar(x + y));
  return image;
}

// A small JPEG written by the program, with `segments` (whole marker segments) after its start.
std::string jpegWith(const ScratchFolder& folder, const std::string& segments) {
  const std::string path = folder.file("plain.jpg");
  EXPECT_TRUE(Zal::io::saveImageFile(path, picture(40, 24)).ok());
  std::string bytes = readBytes(path);
  bytes.insert(2, segments);
  return bytes;
}

std::string app1(const std::string& body) { return jpegSegment(0xE1, body); }

// An EXIF block: IFD0 at 8 with `entries` (12 bytes each, counted by `count`), then `tail`.
std::string exif(unsigned count, const std::string& entries, const std::string& tail = "") {
  return "Exif\0\0II*\0"s + le32(8) + le16(count) + entries + le32(0) + tail;
}
std::string entry(unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
  return le16(tag) + le16(type) + le32(count) + le32(value);
}
constexpr unsigned kOrientation = 274, kExifIfd = 34665, kExposure = 33434, kIso = 34855;
constexpr unsigned kShort = 3, kLong = 4, kRational = 5;

// A minimal OpenEXR header of one half channel "Y": attributes as given, then `rest`.
std::string exrAttribute(const std::string& name, const std::string& type, const std::string& value,
                         std::optional<std::uint32_t> size = std::nullopt) {
  return name + '\0' + type + '\0' + le32(size.value_or(std::uint32_t(value.size()))) + value;
}
std::string box(int xMin, int yMin, int xMax, int yMax) {
  return le32(std::uint32_t(xMin)) + le32(std::uint32_t(yMin)) + le32(std::uint32_t(xMax)) + le32(std::uint32_t(yMax));
}
std::string exrFile(std::uint32_t version, const std::string& channels, const std::string& window, const std::string& rest,
                    char compression = 0) {
  return "\x76\x2F\x31\x01"s + le32(version) + channels + exrAttribute("compression", "compression", {compression}) + window +
         exrAttribute("displayWindow", "box2i", box(0, 0, 3, 3)) + exrAttribute("lineOrder", "lineOrder", "\0"s) +
         exrAttribute("pixelAspectRatio", "float", le32(0x3F800000)) +
         exrAttribute("screenWindowCenter", "v2f", le64(0)) + exrAttribute("screenWindowWidth", "float", le32(0x3F800000)) +
         '\0' + rest;
}
std::string yChannel() { return "Y\0"s + le32(1) + le32(0) + le32(1) + le32(1) + '\0'; }
std::string exrOf(std::uint32_t version = 2, std::string channels = exrAttribute("channels", "chlist", yChannel()),
                  std::string window = exrAttribute("dataWindow", "box2i", box(0, 0, 3, 3)), std::uint32_t rows = 4) {
  // One uncompressed chunk a row, of eight bytes: four half samples.
  std::string chunks, table;
  const std::uint64_t header = exrFile(version, channels, window, "").size();
  for (std::uint32_t y = 0; y < rows; ++y) {
    table += le64(header + std::uint64_t(rows) * 8 + std::uint64_t(y) * 16);
    chunks += le32(y) + le32(8) + std::string(8, '\x3C');
  }
  return exrFile(version, channels, window, table + chunks);
}

// A deflated OpenEXR picture of one half channel, width x height, whose chunks of 16 rows all point
// at one chunk of zeros, followed by `padding` bytes.
std::string exrOfOneChunk(std::uint32_t width, std::uint32_t height, std::size_t padding) {
  constexpr char kZip = 3;
  const std::string window = exrAttribute("dataWindow", "box2i", box(0, 0, int(width) - 1, int(height) - 1));
  const std::string channels = exrAttribute("channels", "chlist", yChannel());
  const std::uint32_t chunks = (height + 15) / 16;
  const std::uint64_t chunk = exrFile(2, channels, window, "", kZip).size() + std::uint64_t(chunks) * 8;
  const std::string data = deflatedZeros(std::size_t(width) * 16 * 2);
  std::string table;
  for (std::uint32_t i = 0; i < chunks; ++i) table += le64(chunk);
  return exrFile(2, channels, window, table + le32(0) + le32(std::uint32_t(data.size())) + data + std::string(padding, '\0'),
                 kZip);
}

// A tiled TIFF declaring width x height whose tiles (of one plane each with separate planes) all
// point at one deflated block.
struct SharedTile {
  std::uint32_t side;
  unsigned samples, photometric, planar;
  std::string block;
};
std::string tiffOfOneTile(std::uint32_t width, std::uint32_t height, const SharedTile& shared) {
  const std::uint32_t tiles = ((width + shared.side - 1) / shared.side) * ((height + shared.side - 1) / shared.side) *
                              (shared.planar == 2 ? shared.samples : 1);
  const std::string& block = shared.block;
  const unsigned entries = 11;
  const std::uint32_t offsets = 8 + 2 + entries * 12 + 4, counts = offsets + 4 * tiles, data = counts + 4 * tiles,
                      bits = data + std::uint32_t(block.size());
  auto field = [](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    return le16(tag) + le16(type) + le32(count) + (type == 3 && count == 1 ? le16(value) + le16(0) : le32(value));
  };
  std::string file = "II*\0"s + le32(8) + le16(entries) + field(256, 4, 1, width) + field(257, 4, 1, height) +
                     field(258, 3, shared.samples, bits) + field(259, 3, 1, 8) + field(262, 3, 1, shared.photometric) +
                     field(277, 3, 1, shared.samples) + field(284, 3, 1, shared.planar) + field(322, 4, 1, shared.side) +
                     field(323, 4, 1, shared.side) + field(324, 4, tiles, offsets) + field(325, 4, tiles, counts) + le32(0);
  for (std::uint32_t i = 0; i < tiles; ++i) file += le32(data);
  for (std::uint32_t i = 0; i < tiles; ++i) file += le32(std::uint32_t(block.size()));
  file += block;
  for (unsigned i = 0; i < shared.samples; ++i) file += le16(8);
  return file;
}

struct Case {
  std::string name;
  std::string bytes;
  const char* says;  // in the error; nullptr: the picture decodes
};

std::vector<Case> exifCases(const ScratchFolder& folder) {
  std::vector<Case> cases{
      {"exif-header-only.jpg", jpegWith(folder, app1("Exif\0\0II*\0"s)), nullptr},
      {"exif-65535-entries.jpg", jpegWith(folder, app1(exif(65535, entry(kOrientation, kShort, 1, 6)))), nullptr},
      {"exif-ifd-loop.jpg", jpegWith(folder, app1(exif(2, entry(kExifIfd, kLong, 1, 8) + entry(kOrientation, kShort, 1, 6)))), nullptr},
      {"exif-sub-ifd-to-itself.jpg",
       jpegWith(folder, app1(exif(1, entry(kExifIfd, kLong, 1, 26), le16(1) + entry(kExifIfd, kLong, 1, 26) + le32(26)))), nullptr},
      {"exif-orientation-long.jpg", jpegWith(folder, app1(exif(1, entry(kOrientation, kLong, 1, 6)))), nullptr},
      {"exif-two-blocks.jpg",
       jpegWith(folder, app1(exif(1, entry(kOrientation, kShort, 1, 6))) + app1(exif(1, entry(kOrientation, kShort, 1, 8)))), nullptr},
      {"icc-cut.jpg", jpegWith(folder, jpegSegment(0xE2, "ICC_PROFILE\0\x01\x01"s + std::string(200, 'p'))).substr(0, 120), "truncated"},
      {"xmp-cut.jpg", jpegWith(folder, app1("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta"s)).substr(0, 40), "truncated"},
      {"icc-bad-sequence.jpg", jpegWith(folder, jpegSegment(0xE2, "ICC_PROFILE\0\x05\x02"s + "xx")), nullptr},
  };
  // Counts, offsets and lengths at their extremes, in the orientation, a sub-IFD pointer and a
  // rational whose data lies elsewhere.
  const std::uint32_t blockEnd = 8 + 2 + 3 * 12 + 4;
  for (const std::uint32_t extreme : {0u, 1u, blockEnd, 65535u, 0x80000000u, 0xFFFFFFFFu}) {
    const std::string n = std::to_string(extreme);
    cases.push_back({"exif-count-" + n + ".jpg",
                     jpegWith(folder, app1(exif(3, entry(kOrientation, kShort, extreme, 6) + entry(kIso, kShort, extreme, 100) +
                                                       entry(kExposure, kRational, extreme, blockEnd)))),
                     nullptr});
    cases.push_back({"exif-offset-" + n + ".jpg",
                     jpegWith(folder, app1(exif(3, entry(kOrientation, kShort, 1, 6) + entry(kExifIfd, kLong, 1, extreme) +
                                                       entry(kExposure, kRational, 1, extreme)))),
                     nullptr});
    cases.push_back({"exif-ifd0-at-" + n + ".jpg",
                     jpegWith(folder, app1("Exif\0\0II*\0"s + le32(extreme) + le16(1) + entry(kOrientation, kShort, 1, 8))), nullptr});
  }
  return cases;
}

// A small radiance picture written by the program as `name`, read back as bytes.
std::string writtenRadiance(const ScratchFolder& folder, const std::string& name) {
  cv::Mat radiance;
  picture(16, 8).convertTo(radiance, CV_32FC3, 1.0 / 255);
  EXPECT_TRUE(Zal::io::saveImageFile(folder.file(name), radiance).ok());
  return readBytes(folder.file(name));
}

std::vector<Case> exrCases(const ScratchFolder& folder) {
  const std::string written = writtenRadiance(folder, "written.exr");
  std::vector<Case> cases{
      {"exr-good.exr", exrOf(), nullptr},
      {"exr-channels-past-attribute.exr",
       exrOf(2, exrAttribute("channels", "chlist", yChannel() + std::string(400, 'Y'), 18)), "truncated or damaged"},
      {"exr-attribute-past-header.exr", exrOf(2, exrAttribute("channels", "chlist", yChannel(), 0x7FFFFFF0)), "truncated or damaged"},
      {"exr-negative-attribute.exr", exrOf(2, exrAttribute("channels", "chlist", yChannel(), 0xFFFFFFF0)), "truncated or damaged"},
      {"exr-window-wrong-size.exr", exrOf(2, exrAttribute("channels", "chlist", yChannel()),
                                          exrAttribute("dataWindow", "box2i", box(0, 0, 3, 3) + "\0"s)), "truncated or damaged"},
      {"exr-window-huge.exr", exrOf(2, exrAttribute("channels", "chlist", yChannel()),
                                    exrAttribute("dataWindow", "box2i", box(-2000000000, -2000000000, 2000000000, 2000000000))),
       "is too large"},
      {"exr-sub-sampled.exr", exrOf(2, exrAttribute("channels", "chlist", "Y\0"s + le32(1) + le32(0) + le32(2) + le32(2) + '\0')),
       "sub-sampled"},
      // Uncompressed rows of 96 bytes in chunks of 8.
      {"exr-chunks-short-of-their-rows.exr",
       exrOf(2, exrAttribute("channels", "chlist", yChannel()), exrAttribute("dataWindow", "box2i", box(0, 0, 47, 3))),
       "truncated or damaged"},
      // 40 KB declaring 400 megapixels: rows of 480,000 bytes in chunks of 8, or 2,500 deflated chunks
      // all pointing at one.
      {"exr-40-kb-of-short-chunks.exr",
       exrOf(2, exrAttribute("channels", "chlist", yChannel()), exrAttribute("dataWindow", "box2i", box(0, 0, 239999, 1665)),
             1666),
       "truncated or damaged"},
      {"exr-40-kb-of-one-chunk.exr", exrOfOneChunk(10000, 40000, 20000), "truncated or damaged"},
  };
  // The flag bits on a whole file and on its first 9 bytes.
  for (const std::uint32_t flags : {0x200u, 0x400u, 0x800u, 0x1000u, 0x1A00u, 0x10000u}) {
    const std::string file = exrOf(2 | flags);
    const std::string n = std::to_string(flags);
    // Long names are read; a tiled file needs its tile description; deep, multi-part and unknown
    // flags are not read, and say so before anything else.
    const bool read = flags == 0x400u, tiled = flags == 0x200u;
    const char* says = read ? nullptr : tiled ? "truncated or damaged" : "cannot be decoded";
    cases.push_back({"exr-flags-" + n + ".exr", file, says});
    cases.push_back({"exr-flags-" + n + "-cut.exr", file.substr(0, 9), read || tiled ? "truncated or damaged" : says});
  }
  // Cut anywhere in the header, the offsets or the pixels.
  for (const std::size_t length : {std::size_t(20), written.size() / 3, written.size() / 2, written.size() - 1})
    cases.push_back({"exr-cut-" + std::to_string(length) + ".exr", written.substr(0, length), "truncated or damaged"});
  return cases;
}

std::vector<Case> otherCases(const ScratchFolder& folder) {
  const std::string hdr = writtenRadiance(folder, "written.hdr");
  const std::string zeros = "\x78\x9C\x63\x60\x18\x05\xA3\x60\x14\x0C\x77\x00\x00\x00\x01\x00\x01"s;
  constexpr unsigned kRgb = 2, kCmyk = 5, kInterleaved = 1, kPlanes = 2;
  return {
      {"tiles-at-one-block.tif", tiffOfOneTile(40000, 40000, {256, 3, kRgb, kPlanes, zeros}), "is too large (40000 x 40000)"},
      // 65 KB: 4096-row tiles of CMYK, all at one tile deflated as far as deflate goes.
      {"cmyk-tiles-at-one-tile.tif",
       tiffOfOneTile(16384, 32768, {4096, 4, kCmyk, kInterleaved, deflatedZeros(std::size_t(4096) * 4096 * 4)}),
       "is too large (16384 x 32768)"},
      // 141 bytes, a text chunk saying 2 GiB.
      {"png-text-2-gib.png", pngStart(1, 1, 8) + be32(0x7FFFFFFF) + "tEXt" + std::string(100, 'x'), "damaged"},
      // 40 KB of 16-bit samples, 400 megapixels by the rule for JPEG.
      {"png-16-bit-40-kb.png", pngStart(20000, 20000, 16) + pngChunk("IDAT", std::string(40000, 'x')),
       "is too large (20000 x 20000)"},
      // 40 KB of one-bit grey, within deflate's reach, but the data ends after a hundred rows.
      {"png-1-bit-40-kb.png",
       pngStart(18000, 18000, 1, 0) + pngChunk("prVt", std::string(40000, 'x')) +
           pngChunk("IDAT", deflatedZeros(std::size_t(1) << 20).substr(0, 200)),
       "truncated or damaged"},
      {"hdr-last-byte-missing.hdr", hdr.substr(0, hdr.size() - 1), "truncated or damaged"},
      {"hdr-header-only.hdr", hdr.substr(0, hdr.find("-Y")), "truncated or damaged"},
      {"hdr-huge.hdr", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 100000 +X 100000\n" + std::string(64, '\2'), "is too large"},
  };
}

TEST(HostileFiles, EachEndsWithAPictureOrAClearErrorQuicklyAndSmall) {
  ScratchFolder folder;
  std::vector<Case> cases = exifCases(folder);
  for (auto* more : {&exrCases, &otherCases})
    for (Case& c : (*more)(folder)) cases.push_back(std::move(c));
  const long before = peakKilobytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(c.name);
    writeBytes(path, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    const Zal::io::DecodeResult result = Zal::io::decodeImageFile(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(tarnwick::testing::waitLimitMs(1000)));
    if (!c.says) {
      EXPECT_TRUE(result.status.ok()) << result.status.message;
      EXPECT_FALSE(result.decoded.image.empty());
      continue;
    }
    EXPECT_EQ(result.status.code, Zal::io::kDecodeFailed) << result.status.message;
    EXPECT_NE(result.status.message.find(c.says), std::string::npos) << result.status.message;
    EXPECT_TRUE(result.decoded.image.empty());
  }
  EXPECT_LT(peakKilobytes() - before, tarnwick::testing::peakGrowthLimit(100 * 1024)) << "kilobytes of peak growth";
}

// Saved with the metadata of each damaged source: the save succeeds, and the picture reads back
// as it was shown, never turned a second time by an orientation left in its EXIF.
TEST(HostileFiles, APictureSavedWithDamagedExifReadsBackAsShown) {
  ScratchFolder folder;
  for (const Case& c : exifCases(folder)) {
    if (c.says) continue;
    SCOPED_TRACE(c.name);
    const std::string source = folder.file(c.name);
    writeBytes(source, c.bytes);
    const Zal::io::DecodeResult shown = Zal::io::decodeImageFile(source);
    ASSERT_TRUE(shown.status.ok()) << shown.status.message;
    Zal::io::SaveOptions options;
    options.metadataSource = source;
    const std::string saved = folder.file("saved.jpg");
    ASSERT_TRUE(Zal::io::saveImageFile(saved, shown.decoded.image, options).ok());
    const Zal::io::DecodeResult back = Zal::io::decodeImageFile(saved);
    ASSERT_TRUE(back.status.ok()) << back.status.message;
    EXPECT_EQ(back.decoded.image.size(), shown.decoded.image.size());
  }
}

// The XMP packets of a JPEG and a TIFF saved from `source` with its metadata (empty where a save or
// read failed, which the test is told of).
struct SavedXmp {
  std::string jpeg, tiff;
};

SavedXmp savedXmp(const ScratchFolder& folder, const std::string& source) {
  const Zal::io::DecodeResult shown = Zal::io::decodeImageFile(source);
  EXPECT_TRUE(shown.status.ok()) << shown.status.message;
  return {saveWithMetadata(folder, source, shown.decoded.image, "saved.jpg").xmp,
          saveWithMetadata(folder, source, shown.decoded.image, "saved.tif").xmp};
}

// `piece` repeated `count` times.
std::string times(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  while (count-- > 0) text += piece;
  return text;
}

// The XMP packet (tag 700, of any size) of a camera raw file turned by its orientation, crafted to
// make a scan read it over and over, or to hold many elements, levels or declarations, saved through
// the save road: a well-formed packet comes out with its orientations upright and the rest as it
// was, a malformed one is left out, and a JPEG, whose XMP segment carries at most 65504 bytes, takes
// no larger one. (The time is measured by bench_xmp_save.)
TEST(HostileFiles, ACraftedXmpPacketOfATurnedSourceIsSavedUprightOrLeftOut) {
  ScratchFolder folder;
  constexpr std::size_t kMegabyte = std::size_t(1) << 20, kJpegMost = 65504;
  // About a megabyte of `piece`.
  const auto megabyte = [&](const std::string& piece, const std::string& as = "") {
    return times(as.empty() ? piece : as, kMegabyte / piece.size());
  };
  // The packet's root, declaring the TIFF namespace.
  const auto root = [](const std::string& inside) {
    return R"(<x:xmpmeta xmlns:x="adobe:ns:meta/" xmlns:tiff="http://ns.adobe.com/tiff/1.0/">)" + inside + "</x:xmpmeta>";
  };
  const std::string names = megabyte("tiff:Orientation="), spaces = megabyte(" \t\r\n");
  const std::string attributes = R"(tiff:Orientation="6" tiff:Orientation = '8' )";
  const std::string elements = "<tiff:Orientation> 8 </tiff:Orientation>";
  const std::string declarations = R"(<x:a xmlns:tiff="http://ns.example.com/other/" xmlns:t="http://ns.adobe.com/tiff/1.0/"/>)";
  const std::size_t levels = kMegabyte / 12;
  // Neither quote nor "<": no value here has its end.
  const std::string unended = megabyte("tiff:Orientation>tiff:Orientation= ");
  const std::string fits = R"(<x:a tiff:Orientation="6"/>)", fitsUpright = R"(<x:a tiff:Orientation="1"/>)";
  const std::string dropped;
  const struct {
    const char* name;
    std::string packet, upright;
    bool inJpeg;  // whether the saved JPEG carries the packet
  } cases[] = {
      {"names without their quotes", root("<x:a " + names + R"(tiff:Orientation="6"/>)"), dropped, false},
      {"white space before the value", root("<x:a tiff:Orientation" + spaces + "= \"6\"/>"),
       root("<x:a tiff:Orientation" + spaces + "= \"1\"/>"), false},
      {"many attributes", root("<x:a " + megabyte(attributes) + "/>"),
       root("<x:a " + megabyte(attributes, R"(tiff:Orientation="1" tiff:Orientation = '1' )") + "/>"), false},
      {"many elements", root(megabyte(elements)), root(megabyte(elements, "<tiff:Orientation>1</tiff:Orientation>")), false},
      {"many levels", root(times("<x:a>", levels) + "<tiff:Orientation>6</tiff:Orientation>" + times("</x:a>", levels)),
       root(times("<x:a>", levels) + "<tiff:Orientation>1</tiff:Orientation>" + times("</x:a>", levels)), false},
      {"many declarations", root(megabyte(declarations) + fits), root(megabyte(declarations) + fitsUpright), false},
      {"an attribute without its end", root(R"(<x:a tiff:Orientation="6" tiff:Orientation=")" + unended), dropped, false},
      {"an element without its end", root("<tiff:Orientation>6</tiff:Orientation><" + unended), dropped, false},
      {"the largest a JPEG carries", root(fits + std::string(kJpegMost - root(fits).size(), ' ')),
       root(fitsUpright + std::string(kJpegMost - root(fits).size(), ' ')), true},
      {"a byte more", root(fits + std::string(kJpegMost + 1 - root(fits).size(), ' ')),
       root(fitsUpright + std::string(kJpegMost + 1 - root(fits).size(), ' ')), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.file("crafted.dng");
    writeDng(source, {.orientation = 6, .xmp = c.packet});
    const SavedXmp xmp = savedXmp(folder, source);
    EXPECT_TRUE(xmp.jpeg == (c.inJpeg ? c.upright : dropped)) << xmp.jpeg.size() << " bytes of XMP in the JPEG";
    EXPECT_TRUE(xmp.tiff == c.upright) << xmp.tiff.size() << " bytes saved, " << c.upright.size() << " meant";
  }
}

// A cancel ends the import of an OpenEXR file in the middle of its pixels.
TEST(HostileFiles, ACancelEndsAnOpenExrImport) {
  ScratchFolder folder;
  cv::Mat radiance;
  picture(64, 512).convertTo(radiance, CV_32FC3, 1.0 / 255);
  const std::string path = folder.file("tall.exr");
  ASSERT_TRUE(Zal::io::saveImageFile(path, radiance).ok());
  std::atomic<bool> cancel{true};
  Zal::io::DecodeOptions options;
  options.cancel = &cancel;
  EXPECT_EQ(Zal::io::decodeImageFile(path, options).status.code, Zal::io::kCancelled);
}

}  // namespace
