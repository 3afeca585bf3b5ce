// The metadata a saved picture carries from its source, read back by the program's own readers: a
// table of sources (a JPEG, a TIFF, a PNG, camera raw files made here, an EXIF block with an entry
// outside it, comments, compressed PNG text) saved to JPEG, TIFF and PNG; the XMP packets of a
// turned source, with the orientation in each form and look-alikes beside it; a TIFF's IPTC in each
// storage; and damaged metadata of each reader.
#include "byte_strings.h"
#include "exif_block.h"
#include "io_fixtures.h"
#include "raw_fixtures.h"
#include "saved_metadata.h"
#include "tiff_fixtures.h"
#include "zal/io/image_decoder.h"
#include "zal/io/image_encoder.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zal_io_test;
using namespace std::string_literals;

constexpr std::uint16_t kMake = 271, kModel = 272, kOrientation = 274, kLensModel = 42036;
constexpr char kTiffNamespace[] = "http://ns.adobe.com/tiff/1.0/";
constexpr std::size_t kJpegXmpMost = 65504;  // what one JPEG segment holds

// A dataset of IPTC's application record.
std::string dataset(unsigned number, const std::string& value) { return "\x1C\x02"s + char(number) + be16(unsigned(value.size())) + value; }
const std::string kIptc = dataset(0, "\0\4"s) + dataset(120, "Caption") + dataset(116, "(c) Tester") +
                          dataset(25, "keyword one") + dataset(25, "keyword two; three");

// A Photoshop image resource holding IPTC data, and a JPEG segment with it as its one resource.
std::string iptcResource(const std::string& iptc) {
  return "8BIM\x04\x04\0\0"s + be32(std::uint32_t(iptc.size())) + iptc + std::string(iptc.size() % 2, '\0');
}
std::string photoshopSegment(const std::string& resources) { return jpegSegment(0xED, "Photoshop 3.0\0"s + resources); }
std::string xmpSegment(const std::string& packet) { return jpegSegment(0xE1, "http://ns.adobe.com/xap/1.0/\0"s + packet); }
std::string exifSegment(const std::string& block) { return jpegSegment(0xE1, block); }

// An XMP packet as writers wrap it, with `attributes` on its description and `elements` in it,
// padded with spaces before its trailer to `size` bytes where given.
std::string packet(const std::string& attributes, const std::string& elements = "", std::size_t size = 0) {
  const std::string head = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                           "<rdf:Description rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" " +
                           attributes + ">" + elements + "</rdf:Description></rdf:RDF></x:xmpmeta>\n";
  const std::string trailer = "<?xpacket end=\"w\"?>";
  return head + std::string(size > head.size() + trailer.size() ? size - head.size() - trailer.size() : 0, ' ') + trailer;
}

cv::Mat picture(int width, int height) {
  cv::Mat image(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x * 6), uchar(y * 10), uchar(x + y));
  return image;
}

// A JPEG of 40 x 24 pixels written by the program, with `segments` after its start; with an EXIF
// orientation, the picture's own EXIF block comes first.
std::string jpegWith(const ScratchFolder& folder, const std::string& segments, std::uint16_t orientation = 0) {
  const std::string path = folder.file("plain.jpg");
  if (orientation) writeJpegWithExif(path, picture(40, 24), {.orientation = orientation, .make = "Test Camera"});
  else EXPECT_TRUE(Zal::io::saveImageFile(path, picture(40, 24)).ok());
  std::string bytes = readBytes(path);
  bytes.insert(2, segments);
  return bytes;
}

// A PNG of 40 x 24 pixels written by the program, with `chunks` after its header.
std::string pngWith(const ScratchFolder& folder, const std::string& chunks) {
  const std::string path = folder.file("plain.png");
  EXPECT_TRUE(Zal::io::saveImageFile(path, picture(40, 24)).ok());
  std::string bytes = readBytes(path);
  bytes.insert(8 + 25, chunks);  // after the signature and the header chunk
  return bytes;
}
std::string xmpChunk(const std::string& packet) { return pngChunk("iTXt", "XML:com.adobe.xmp\0\0\0\0\0"s + packet); }

std::string deflated(const std::string& text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string data(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                      uLong(text.size()), Z_BEST_COMPRESSION),
            Z_OK);
  data.resize(size);
  return data;
}
std::string compressedXmpChunk(const std::string& packet) {
  return pngChunk("iTXt", "XML:com.adobe.xmp\0\1\0\0\0"s + deflated(packet));
}

// A PNG of noise whose data, over 8 MB, lies in one chunk as some writers store it, with `chunks`
// after it.
std::string pngWithLargeDataChunk(const ScratchFolder& folder, const std::string& chunks) {
  const std::string path = folder.file("noise.png");
  cv::Mat noise(1800, 1800, CV_8UC3);
  cv::randu(noise, 0, 256);
  EXPECT_TRUE(Zal::io::saveImageFile(path, noise).ok());
  const std::string bytes = readBytes(path);
  std::string head, data;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::size_t length = std::size_t(b[0]) << 24 | std::size_t(b[1]) << 16 | std::size_t(b[2]) << 8 | b[3];
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IDAT") data += bytes.substr(at + 8, length);
    else if (type != "IEND") head += bytes.substr(at, length + 12);
    at += length + 12;
  }
  EXPECT_GT(data.size(), std::size_t(8) << 20);
  return bytes.substr(0, 8) + head + pngChunk("IDAT", data) + chunks + pngChunk("IEND", "");
}

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The values of the first entry with `tag` the walk over the EXIF block meets, without the zero
// that ends a text; empty when there is none.
std::string exifValue(std::vector<std::uint8_t> block, std::uint16_t tag) {
  std::string value;
  Zal::io::detail::walkExifBlock(block.data(), block.size(), [&](const Zal::io::detail::ExifEntry& e) {
    if (e.tag == tag && e.data && value.empty()) value.assign(reinterpret_cast<const char*>(e.data), std::size_t(e.size));
  });
  while (!value.empty() && value.back() == '\0' && (tag == kMake || tag == kModel || tag == kLensModel)) value.pop_back();
  return value;
}

struct Source {
  const char* what;
  std::string path;
  // What the saved files carry: in a JPEG, an EXIF block with this camera maker, model, lens and
  // exposure (no block for an empty maker), or exactly this block; in every file this XMP packet;
  // in a JPEG and a TIFF this IPTC data; in a JPEG and a PNG this comment.
  std::string make, model, lens, exposure;
  std::string exifBlock;
  std::string xmp, iptc, comment;
  // Whether the raw converter decodes it: a RAF made here has no raw data, and a picture of the
  // same size is saved instead.
  bool decodes = true;
};

TEST(MetadataCopy, EachSourcesMetadataIsCarriedAndTurnedUprightOnlyWhereItsPixelsWere) {
  ScratchFolder folder;
  const std::string turned = packet(R"(tiff:Orientation="6")", "<dc:title>Harbour</dc:title>");
  const std::string upright = packet(R"(tiff:Orientation="1")", "<dc:title>Harbour</dc:title>");
  const std::string png = packet(R"(tiff:Orientation="6" xmp:CreatorTool="Tester")", "<dc:title>Harbour</dc:title>");
  // Make, orientation 1, and an artist whose 40 bytes lie past the block's end.
  const std::string outside = "Exif\0\0II*\0"s + le32(8) + le16(3) + le16(kMake) + le16(2) + le32(12) + le32(50) +
                              le16(kOrientation) + le16(3) + le32(1) + le32(1) + le16(315) + le16(2) + le32(40) +
                              le32(0x1000) + le32(0) + "Test Camera\0"s;

  const std::string jpeg = folder.file("source.jpg"), tiff = folder.file("source.tif"), pngPath = folder.file("source.png"),
                    raw = folder.file("source.dng"), damaged = folder.file("outside.jpg"), xmpOnly = folder.file("xmp-only.jpg"),
                    rawUpright = folder.file("upright.dng"), largePng = folder.file("large-chunk.png"),
                    raf = folder.file("source.raf"), commented = folder.file("commented.jpg"),
                    pngComment = folder.file("comment.png"), pngCompressed = folder.file("compressed.png");
  writeJpegWithExif(jpeg, picture(40, 24),
                    {.orientation = 6, .exposureTime = {1, 125}, .fNumber = {8, 1}, .iso = 100, .make = "Test Camera"});
  writeBytes(jpeg, readBytes(jpeg).insert(2, photoshopSegment(iptcResource(kIptc)) + xmpSegment(turned)));
  TiffStorage storage{COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false, 6};
  storage.xmp = turned;
  storage.iptc = kIptc;
  writeTiff(tiff, picture(40, 24), storage);
  writeBytes(pngPath, pngWith(folder, xmpChunk(png)));
  writeDng(raw, {.orientation = 6, .xmp = turned, .iptc = kIptc});
  writeDng(rawUpright, {.orientation = 1, .xmp = turned});
  writeBytes(largePng, pngWithLargeDataChunk(folder, xmpChunk(png)));
  writeBytes(damaged, jpegWith(folder, exifSegment(outside)));
  writeBytes(xmpOnly, jpegWith(folder, xmpSegment(turned)));
  // A RAF names its preview JPEG in its header; the preview carries the photograph's metadata.
  const std::string preview = folder.file("preview.jpg");
  writeJpegWithExif(preview, picture(40, 24),
                    {.orientation = 6, .exposureTime = {1, 125}, .fNumber = {8, 1}, .iso = 200, .make = "Test Camera",
                     .model = "Tester", .lens = "Test Lens 50mm"});
  writeBytes(raf, rafWithPreview(readBytes(preview).insert(2, photoshopSegment(iptcResource(kIptc)) + xmpSegment(turned) +
                                                           jpegSegment(0xFE, "Preview"))));
  // A long comment is written over several segments.
  writeBytes(commented, jpegWith(folder, jpegSegment(0xFE, "Harbour at dawn, ") + jpegSegment(0xFE, "from the pier")));
  writeBytes(pngComment, pngWith(folder, pngChunk("tEXt", "Title\0Harbour"s) + pngChunk("tEXt", "Comment\0\xC9t\xE9 at dawn"s)));
  writeBytes(pngCompressed, pngWith(folder, compressedXmpChunk(png) + pngChunk("zTXt", "Comment\0\0"s + deflated("At dawn"))));

  const Source sources[] = {
      {"a JPEG with EXIF, IPTC and XMP, turned", jpeg, "Test Camera", "", "", "1/125 s", "", upright, kIptc},
      {"a TIFF with IPTC and XMP, oriented 6 and shown as stored", tiff, "", "", "", "", "", turned, kIptc},
      {"a PNG with XMP", pngPath, "", "", "", "", "", png, ""},
      {"a PNG with XMP behind its data in one chunk of over 8 MB", largePng, "", "", "", "", "", png, ""},
      {"a camera raw file, turned", raw, "Test Camera", "Tester", "Test Lens 50mm", "1/125 s", "", upright, kIptc},
      // The raw converter orients by its own reading of the file: its pictures are always upright.
      {"a camera raw file upright in IFD0, its XMP saying 6", rawUpright, "Test Camera", "Tester", "Test Lens 50mm",
       "1/125 s", "", upright, ""},
      {"a JPEG whose EXIF has an entry outside it", damaged, "Test Camera", "", "", "", outside, "", ""},
      {"a JPEG oriented in its XMP alone, shown as stored", xmpOnly, "", "", "", "", "", turned, ""},
      {"a RAF whose preview carries EXIF, IPTC, XMP and a comment", raf, "Test Camera", "Tester", "Test Lens 50mm",
       "1/125 s", "", upright, kIptc, "Preview", false},
      {"a JPEG with a comment", commented, "", "", "", "", "", "", "", "Harbour at dawn, from the pier"},
      {"a PNG with a Comment text beside another text", pngComment, "", "", "", "", "", "", "", "\u00C9t\u00E9 at dawn"},
      {"a PNG with compressed XMP and a compressed Comment", pngCompressed, "", "", "", "", "", png, "", "At dawn"},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.what);
    const Zal::io::DecodeResult decoded = s.decodes ? Zal::io::decodeImageFile(s.path) : Zal::io::DecodeResult();
    ASSERT_TRUE(!s.decodes || decoded.status.ok()) << decoded.status.message;
    const cv::Mat shown = s.decodes ? decoded.decoded.image : picture(40, 24);
    for (const char* name : {"saved.jpg", "saved.tif", "saved.png"}) {
      SCOPED_TRACE(name);
      const SavedMetadata saved = saveWithMetadata(folder, s.path, shown, name);
      EXPECT_EQ(saved.xmp, s.xmp);
      EXPECT_EQ(text(saved.iptc), name == "saved.png"s ? "" : s.iptc);
      // FreeImage's TIFF encoder writes no comment.
      EXPECT_EQ(saved.comment, name == "saved.tif"s ? "" : s.comment);
      // Read back as it was shown: never turned a second time.
      const Zal::io::DecodeResult back = Zal::io::decodeImageFile(folder.file(name));
      ASSERT_TRUE(back.status.ok()) << back.status.message;
      EXPECT_EQ(back.decoded.image.size(), shown.size());
      if (name != "saved.jpg"s) continue;
      EXPECT_EQ(exifValue(saved.exif, kMake), s.make);
      EXPECT_EQ(exifValue(saved.exif, kModel), s.model);
      if (!s.make.empty()) EXPECT_EQ(exifValue(saved.exif, kOrientation), le16(1)) << "upright, or 1 as it was";
      EXPECT_EQ(exifValue(saved.exif, kLensModel), s.lens);
      EXPECT_EQ(Zal::io::detail::readExifBlock(saved.exif.data(), saved.exif.size()).info.exposureText, s.exposure);
      if (!s.exifBlock.empty()) EXPECT_EQ(text(saved.exif), s.exifBlock);
    }
  }
}

// Reads the packet with Qt's XML reader, which must find it well-formed; the TIFF orientations it
// reads (by their namespace, under any prefix) must all be 1. Returns how many it read.
int uprightOrientations(const std::string& packet) {
  QXmlStreamReader xml(QByteArray::fromStdString(packet));
  int count = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      if (a.namespaceUri() != QLatin1String(kTiffNamespace) || a.name() != QLatin1String("Orientation")) continue;
      EXPECT_EQ(a.value().toString(), "1");
      ++count;
    }
    if (xml.namespaceUri() == QLatin1String(kTiffNamespace) && xml.name() == QLatin1String("Orientation")) {
      EXPECT_EQ(xml.readElementText(), "1");
      ++count;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return count;
}

// A JPEG source turned by its EXIF orientation carries a packet with the orientation in each form
// XMP writes it, beside text that only looks like it: the saved packet says 1 wherever the TIFF
// namespace's orientation stands and nothing else changes, in a JPEG and a TIFF alike; a packet
// too malformed to tell is left out. A JPEG takes a packet of one segment as it will be written.
TEST(MetadataCopy, ATurnedSourcesXmpIsUprightWithEveryOtherByteKept) {
  ScratchFolder folder;
  const std::string other = R"(xmlns:geotiff="http://ns.example.com/geotiff/1.0/" )";
  const std::string datatype = R"( rdf:datatype="http://www.w3.org/2001/XMLSchema#integer")";
  const std::string dropped;
  const auto cutAt = [](const std::string& text, const std::string& mark) { return text.substr(0, text.find(mark)); };
  // An empty orientation at the JPEG's limit, which the rewrite makes a byte longer.
  const std::string atLimit = packet(R"(tiff:Orientation="")", "", kJpegXmpMost);
  const std::string grown = std::string(atLimit).insert(atLimit.find(R"(Orientation="")") + 13, "1");
  const struct {
    const char* what;
    std::string packet, saved;
    int orientations;
    bool inJpeg = true;
  } cases[] = {
      {"an attribute beside look-alikes",
       packet(other + R"(tiff:Orientation="6" xmp:Label="keep tiff:Orientation='3' as shot" geotiff:Orientation="north-up")",
              R"(<dc:description>Set tiff:Orientation="8" to turn it</dc:description>)"),
       packet(other + R"(tiff:Orientation="1" xmp:Label="keep tiff:Orientation='3' as shot" geotiff:Orientation="north-up")",
              R"(<dc:description>Set tiff:Orientation="8" to turn it</dc:description>)"),
       1},
      {"another prefix, white space and single quotes", packet(R"(xmlns:t="http://ns.adobe.com/tiff/1.0/" t:Orientation = '8')"),
       packet(R"(xmlns:t="http://ns.adobe.com/tiff/1.0/" t:Orientation = '1')"), 1},
      {"an element with a datatype, and one with white space",
       packet("", "<tiff:Orientation" + datatype + ">6</tiff:Orientation><xmp:Rating>6</xmp:Rating>"),
       packet("", "<tiff:Orientation" + datatype + ">1</tiff:Orientation><xmp:Rating>6</xmp:Rating>"), 1},
      {"an element with white space", packet("", "<tiff:Orientation> 8 </tiff:Orientation >"),
       packet("", "<tiff:Orientation>1</tiff:Orientation >"), 1},
      {"the default namespace", packet("", R"(<Orientation xmlns="http://ns.adobe.com/tiff/1.0/">3</Orientation>)"),
       packet("", R"(<Orientation xmlns="http://ns.adobe.com/tiff/1.0/">1</Orientation>)"), 1},
      {"an empty value", packet(R"(tiff:Orientation="")"), packet(R"(tiff:Orientation="1")"), 1},
      {"a prefix declared again inside",
       packet("", R"(<dc:subject xmlns:tiff="http://ns.example.com/other/"><tiff:Orientation>6</tiff:Orientation></dc:subject>)"
                  "<tiff:Orientation>8</tiff:Orientation>"),
       packet("", R"(<dc:subject xmlns:tiff="http://ns.example.com/other/"><tiff:Orientation>6</tiff:Orientation></dc:subject>)"
                  "<tiff:Orientation>1</tiff:Orientation>"),
       1},
      {"a comment and a CDATA section",
       packet(R"(tiff:Orientation="6")", R"(<!-- tiff:Orientation="6" --><dc:rights><![CDATA[<tiff:Orientation>6</tiff:Orientation>]]></dc:rights>)"),
       packet(R"(tiff:Orientation="1")", R"(<!-- tiff:Orientation="6" --><dc:rights><![CDATA[<tiff:Orientation>6</tiff:Orientation>]]></dc:rights>)"),
       1},
      {"an element left open", cutAt(packet(R"(tiff:Orientation="6")"), "</x:xmpmeta>"), dropped, 0},
      {"a prefix never declared", packet(R"(tiff:Orientation="6" crs:Orientation="6")"), dropped, 0},
      {"a value without its quote", packet(R"(tiff:Orientation="6 xmp:Rating="2")"), dropped, 0},
      {"markup in the orientation", packet("", "<tiff:Orientation><rdf:Seq/></tiff:Orientation>"), dropped, 0},
      {"an end tag of another element", packet("", "<tiff:Orientation>6</dc:title>"), dropped, 0},
      {"a document type", "<!DOCTYPE x [<!ENTITY o \"6\">]>" + packet(R"(tiff:Orientation="&o;")"), dropped, 0},
      {"the largest a JPEG carries", packet(R"(tiff:Orientation="6")", "", kJpegXmpMost),
       packet(R"(tiff:Orientation="1")", "", kJpegXmpMost), 1},
      {"growing past it", atLimit, grown, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = folder.file("turned.jpg");
    writeBytes(source, jpegWith(folder, xmpSegment(c.packet), 6));
    const Zal::io::DecodeResult shown = Zal::io::decodeImageFile(source);
    ASSERT_TRUE(shown.status.ok()) << shown.status.message;
    ASSERT_EQ(shown.decoded.image.size(), cv::Size(24, 40)) << "turned";
    for (const char* name : {"saved.jpg", "saved.tif"}) {
      SCOPED_TRACE(name);
      const std::string saved = saveWithMetadata(folder, source, shown.decoded.image, name).xmp;
      const bool expected = name != "saved.jpg"s || c.inJpeg;
      EXPECT_TRUE(saved == (expected ? c.saved : dropped)) << saved.size() << " bytes saved:\n" << saved.substr(0, 2000);
      if (!saved.empty()) EXPECT_EQ(uprightOrientations(saved), c.orientations);
    }
  }
}

// A one-pixel grey TIFF in either byte order whose IPTC data (tag 33723) is stored as bytes or, as
// many writers store it, as 32-bit numbers.
std::string tiffWithIptc(bool bigEndian, bool asNumbers, const std::string& iptc) {
  const auto u16 = [&](unsigned v) { return bigEndian ? be16(v) : le16(v); };
  const auto u32 = [&](std::uint32_t v) { return bigEndian ? be32(v) : le32(v); };
  const auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    return u16(tag) + u16(type) + u32(count) + (type == 3 ? u16(value) + u16(0) : u32(value));
  };
  const std::uint32_t data = 8 + 2 + 10 * 12 + 4, pixel = data + std::uint32_t(iptc.size());
  return (bigEndian ? "MM"s : "II"s) + u16(42) + u32(8) + u16(10) + entry(256, 3, 1, 1) + entry(257, 3, 1, 1) +
         entry(258, 3, 1, 8) + entry(259, 3, 1, 1) + entry(262, 3, 1, 1) + entry(273, 4, 1, pixel) + entry(277, 3, 1, 1) +
         entry(278, 3, 1, 1) + entry(279, 4, 1, 1) +
         entry(33723, asNumbers ? 4 : 7, std::uint32_t(asNumbers ? iptc.size() / 4 : iptc.size()), data) + u32(0) + iptc + "\x80";
}

// A TIFF's IPTC data is read in the order of the file however it is stored, and carried where it
// fits: data larger than one JPEG segment holds goes into a TIFF, not into a JPEG.
TEST(MetadataCopy, ATiffsIptcIsReadInTheOrderOfTheFileAndCarriedWhereItFits) {
  ScratchFolder folder;
  const std::string path = folder.file("iptc.tif");
  const std::string iptc = kIptc + std::string(4 - kIptc.size() % 4, '\0');  // whole 32-bit numbers
  for (const bool bigEndian : {false, true})
    for (const bool asNumbers : {false, true}) {
      writeBytes(path, tiffWithIptc(bigEndian, asNumbers, iptc));
      EXPECT_EQ(text(readSavedMetadata(path).iptc), iptc) << "big-endian " << bigEndian << ", as numbers " << asNumbers;
    }
  const std::string large = dataset(120, std::string(30000, 'c')) + dataset(116, std::string(30000, 'r')) +
                            dataset(25, std::string(6000, 'k'));
  writeBytes(path, tiffWithIptc(false, false, large));
  EXPECT_EQ(text(saveWithMetadata(folder, path, picture(40, 24), "large.tif").iptc), large);
  EXPECT_EQ(text(saveWithMetadata(folder, path, picture(40, 24), "large.jpg").iptc), "");
}

// Compressed PNG text is taken as long as a plain one may be: as much as one PNG chunk holds beside
// the keyword. Every text carried into a PNG stays within that, so that the PNG reads again; a raw
// file's larger XMP packet still goes into a TIFF.
TEST(MetadataCopy, TextsAreCarriedAsLongAsOnePngChunkHoldsThem) {
  ScratchFolder folder;
  const std::size_t chunkLimit = std::size_t(8) << 20, xmpMost = chunkLimit - 22, commentMost = chunkLimit - 12;
  const std::string xmpMostBytes = packet("", "", xmpMost), xmpPast = packet("", "", xmpMost + 1);
  const std::string commentMostBytes(commentMost, 'c'), commentPast(commentMost + 1, 'c');
  const std::string dng = folder.file("source.dng");
  writeDng(dng, {.xmp = xmpPast});
  const struct {
    const char* name;
    std::string bytes;
    std::string xmpInPng, xmpInTiff, comment;
  } cases[] = {
      {"xmp-most.png", pngWith(folder, compressedXmpChunk(xmpMostBytes)), xmpMostBytes, xmpMostBytes, ""},
      {"xmp-past.dng", readBytes(dng), "", xmpPast, ""},
      // A JPEG takes it over many comment segments.
      {"comment-most.png", pngWith(folder, pngChunk("zTXt", "Comment\0\0"s + deflated(commentMostBytes))), "", "", commentMostBytes},
      {"comment-past.png", pngWith(folder, pngChunk("zTXt", "Comment\0\0"s + deflated(commentPast))), "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.file(c.name);
    writeBytes(source, c.bytes);
    const SavedMetadata png = saveWithMetadata(folder, source, picture(40, 24), "saved.png");
    EXPECT_TRUE(png.xmp == c.xmpInPng) << png.xmp.size() << " bytes";
    EXPECT_TRUE(png.comment == c.comment) << png.comment.size() << " bytes";
    EXPECT_TRUE(Zal::io::decodeImageFile(folder.file("saved.png")).status.ok());
    const std::string tiffXmp = saveWithMetadata(folder, source, picture(40, 24), "saved.tif").xmp;
    EXPECT_TRUE(tiffXmp == c.xmpInTiff) << tiffXmp.size() << " bytes";
    const std::string jpegComment = saveWithMetadata(folder, source, picture(40, 24), "saved.jpg").comment;
    EXPECT_TRUE(jpegComment == c.comment) << jpegComment.size() << " bytes";
  }
}

// Damaged or outsized metadata of each reader: the picture is saved quickly, without what cannot be
// carried (a raw file's value too large for the EXIF block leaves the rest of the block).
TEST(MetadataCopy, DamagedMetadataIsLeftOut) {
  ScratchFolder folder;
  const std::string xmp = packet(R"(tiff:Orientation="1")");
  const std::string resource = "Photoshop 3.0\0"s + "8BIM\x04\x04\0\0"s;
  std::string badSum = xmpChunk(xmp);
  badSum.back() ^= 1;
  const std::string dng = folder.file("whole.dng");
  writeDng(dng, {.orientation = 6, .xmp = xmp, .iptc = kIptc});
  const std::string whole = readBytes(dng);
  // IFD0 as writeDng lays it out: its entry count at 8, then the entries, among them the XMP's.
  std::string xmpOutside = whole, ifdOutside = whole, manyEntries = whole;
  xmpOutside.replace(whole.find(le16(700) + le16(1)) + 8, 4, le32(std::uint32_t(whole.size())));
  ifdOutside.replace(4, 4, le32(0xFFFFFFF0));
  manyEntries.replace(8, 2, le16(65535));
  writeDng(dng, {.lens = std::string(65000, 'L')});
  const std::string largeLens = readBytes(dng);
  const std::string preview = jpegWith(folder, xmpSegment(xmp), 6);
  const struct {
    const char* name;
    std::string bytes;
    std::string exposure;  // of the EXIF block a JPEG saved from it has; empty for no block
    std::string xmp, iptc;
  } cases[] = {
      {"iptc-resource-past-segment.jpg", jpegWith(folder, jpegSegment(0xED, resource + be32(4000) + kIptc)), "", "", ""},
      {"iptc-dataset-past-resource.jpg",
       jpegWith(folder, jpegSegment(0xED, resource + be32(9) + "\x1C\x02\x78\x10\x00" + "abcd" + std::string(32, 'x'))), "", "", ""},
      {"iptc-after-damaged-resource.jpg", jpegWith(folder, photoshopSegment("8BIM\x04\x0C\xFF"s) + photoshopSegment(iptcResource(kIptc))),
       "", "", ""},
      {"iptc-spread-over-two-segments.jpg",
       jpegWith(folder, photoshopSegment(iptcResource(kIptc).substr(0, 20)) + photoshopSegment(iptcResource(kIptc).substr(20))),
       "", "", kIptc},
      {"png-xmp-bad-sum.png", pngWith(folder, badSum + pngChunk("tEXt", "a\0b"s)), "", "", ""},
      {"png-xmp-after-huge-chunk.png", pngWith(folder, be32(0x7FFFFFF0) + "tEXt" + xmpChunk(xmp)), "", "", ""},
      {"png-xmp-compressed-damaged.png", pngWith(folder, pngChunk("iTXt", "XML:com.adobe.xmp\0\1\0\0\0"s + xmp)), "", "", ""},
      {"png-xmp-compressed-cut-short.png",
       pngWith(folder, pngChunk("iTXt", "XML:com.adobe.xmp\0\1\0\0\0"s + deflated(xmp).substr(0, 40))), "", "", ""},
      // A well-formed packet a byte larger than a plain one may be: its inflation stops there.
      {"png-xmp-compressed-past-the-limit.png", pngWith(folder, compressedXmpChunk(packet("", "", (8 << 20) - 21))), "", "",
       ""},
      {"raw-xmp-outside.dng", xmpOutside, "1/125 s", "", kIptc},
      {"raw-lens-larger-than-a-segment.dng", largeLens, "1/125 s", "", ""},
      {"raw-ifd0-outside.dng", ifdOutside, "", "", ""},
      {"raw-65535-entries.dng", manyEntries, "", "", ""},
      {"raf-preview-past-the-file.raf", rafWithPreview(preview, 0xFFFFFFFF), "", "", ""},
      {"raf-preview-a-byte-past-the-file.raf", rafWithPreview(preview, std::uint32_t(preview.size() + 1)), "", "", ""},
      {"raf-preview-not-a-jpeg.raf", rafWithPreview(std::string(4096, 'x')), "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = folder.file(c.name);
    writeBytes(source, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"saved.jpg", "saved.tif"}) {
      const SavedMetadata saved = saveWithMetadata(folder, source, picture(40, 24), name);
      EXPECT_EQ(saved.xmp, c.xmp) << name;
      EXPECT_EQ(text(saved.iptc), c.iptc) << name;
      if (name != "saved.jpg"s) continue;
      EXPECT_EQ(Zal::io::detail::readExifBlock(saved.exif.data(), saved.exif.size()).info.exposureText, c.exposure);
      EXPECT_EQ(exifValue(saved.exif, kMake), c.exposure.empty() ? "" : "Test Camera");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

}  // namespace
