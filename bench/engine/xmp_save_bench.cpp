// Saving a small picture to JPEG and to TIFF with the metadata of a camera raw file turned by its
// orientation, whose XMP packet (tag 700, of any size) is crafted: many "tiff:Orientation=" with the
// quotes only at the packet's end, as many well-formed orientations, elements nested as deep, or
// elements each declaring namespaces, from 64 KB to 4 MB. Then raw files whose IFDs are crafted: an
// Exif IFD of 65,535 entries whose values all lie in the same 65,000 bytes, and an IFD0 of 65,535
// IPTC entries that all name the same 8 MB of data that is no IPTC. Then RAF files whose header
// names a preview running past the file, or a preview of 8 MB of comment segments, and PNG files of
// compressed text that inflates to 256 MB: one XMP chunk, or 16 XMP and 16 comment chunks. Reports
// the peak memory of the process so far (run one case a process, with --benchmark_filter, for each
// case's own).
#include "raw_fixtures.h"

#include "support/process_stats.h"
#include "zal/io/image_encoder.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A packet of at most `size` bytes: its root, declaring the TIFF namespace, around `inside` repeated
// as often as fits, then `last`, then `close` as often as `inside`.
std::string packet(std::size_t size, const std::string& inside, const std::string& last, const std::string& close = "") {
  const std::string head = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/" xmlns:tiff="http://ns.adobe.com/tiff/1.0/">)";
  const std::string root = "</x:xmpmeta>";
  const std::size_t fixed = head.size() + last.size() + root.size(), each = inside.size() + close.size();
  const std::size_t repeats = size > fixed ? (size - fixed) / each : 0;
  std::string text = head;
  text.reserve(size);
  for (std::size_t i = 0; i < repeats; ++i) text += inside;
  text += last;
  for (std::size_t i = 0; i < repeats; ++i) text += close;
  return text + root;
}

// `tiff:Orientation=` repeated, closed by one well-formed value: a scan that looked for each name's
// quote from the name would read to the end once per name.
std::string quotesAtTheEnd(std::size_t size) { return packet(size, "tiff:Orientation=", R"(<x:a tiff:Orientation="6"/>)"); }

// Well-formed orientations, each of them rewritten.
std::string wellFormed(std::size_t size) { return packet(size, R"(<x:a tiff:Orientation="6"/>)", ""); }

// Elements nested as deep as the packet allows, with the orientation innermost.
std::string nested(std::size_t size) { return packet(size, "<x:a>", "<tiff:Orientation>6</tiff:Orientation>", "</x:a>"); }

// Elements each declaring the prefix anew, then one orientation.
std::string declarations(std::size_t size) {
  return packet(size, R"(<x:a xmlns:tiff="http://ns.example.com/other/" xmlns:t="http://ns.adobe.com/tiff/1.0/"/>)",
                R"(<x:a tiff:Orientation="6"/>)");
}

void put16(std::string& out, std::uint16_t v) { out += {char(v & 0xFF), char(v >> 8)}; }
void put32(std::string& out, std::uint32_t v) {
  put16(out, std::uint16_t(v & 0xFFFF));
  put16(out, std::uint16_t(v >> 16));
}

// A little-endian TIFF structure: IFD0 of `first` entries of `firstTag` (all naming `valueBytes`
// bytes of type UNDEFINED at one offset) and, when `exifEntries` is not 0, a pointer to an Exif IFD
// of that many entries naming the same bytes; then those bytes.
void writeCraftedRaw(const std::string& path, std::uint16_t firstTag, std::uint16_t first, std::uint16_t exifEntries,
                     std::uint32_t valueBytes) {
  constexpr std::uint16_t kUndefined = 7, kLong = 4, kExifIfdTag = 34665;
  const std::uint16_t firstCount = std::uint16_t(first + (exifEntries ? 1 : 0));
  const std::uint32_t exifAt = 8 + 2 + firstCount * 12u + 4;
  const std::uint32_t valuesAt = exifAt + (exifEntries ? 2 + exifEntries * 12u + 4 : 0);
  std::string file = "II*";
  file += '\0';
  put32(file, 8);
  const auto entries = [&](std::uint16_t tag, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i) {
      put16(file, tag);
      put16(file, kUndefined);
      put32(file, valueBytes);
      put32(file, valuesAt);
    }
  };
  put16(file, firstCount);
  entries(firstTag, first);
  if (exifEntries) {
    put16(file, kExifIfdTag);
    put16(file, kLong);
    put32(file, 1);
    put32(file, exifAt);
  }
  put32(file, 0);
  if (exifEntries) {
    put16(file, exifEntries);
    entries(33434, exifEntries);  // exposure time, as far as the tag goes
    put32(file, 0);
  }
  file.append(valueBytes, 'x');
  std::ofstream(path, std::ios::binary) << file;
}

// A preview of 8 MB of full comment segments after its start of image, and no image.
std::string commentSegments() {
  std::string preview = "\xFF\xD8";
  preview.reserve((8u << 20) + 65537);
  while (preview.size() < (8u << 20)) preview += "\xFF\xFE\xFF\xFF" + std::string(65533, 'c');
  return preview;
}

void putBigEndian32(std::string& out, std::uint32_t v) { out += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string pngChunk(const std::string& type, const std::string& body) {
  std::string chunk;
  putBigEndian32(chunk, std::uint32_t(body.size()));
  chunk += type + body;
  putBigEndian32(chunk, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(body.size() + 4))));
  return chunk;
}

// A zlib stream of 256 MB of spaces, 32 times the bound of inflation: about 250 KB.
std::string spacesInflatingTo256MB() {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE);
  const std::string spaces(1u << 20, ' ');
  std::string data(1u << 20, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(data.data());
  stream.avail_out = uInt(data.size());
  for (int i = 0; i < 256; ++i) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(spaces.data()));
    stream.avail_in = uInt(spaces.size());
    deflate(&stream, i == 255 ? Z_FINISH : Z_NO_FLUSH);
  }
  data.resize(stream.total_out);
  deflateEnd(&stream);
  return data;
}

// A PNG without pixels (the metadata reader reads none): its signature, `chunks` repeated `times`
// and its end.
void writePng(const std::string& path, const std::string& chunks, int times) {
  std::ofstream file(path, std::ios::binary);
  file << "\x89PNG\r\n\x1A\n";
  for (int i = 0; i < times; ++i) file << chunks;
  file << pngChunk("IEND", "");
}

void save(benchmark::State& state, const std::string& source, const std::string& saved) {
  const cv::Mat picture(48, 64, CV_8UC3, cv::Scalar(40, 120, 200));
  Zal::io::SaveOptions options;
  options.metadataSource = source;
  for (auto _ : state)
    if (!Zal::io::saveImageFile(saved, picture, options).ok()) state.SkipWithError("the save failed");
  state.counters["peak_MB"] = tarnwick::testing::peakMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarnwick-xmp-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    std::string (*packet)(std::size_t);
  } shapes[] = {{"quotes-at-end", quotesAtTheEnd}, {"well-formed", wellFormed}, {"nested", nested}, {"declarations", declarations}};
  for (const auto& shape : shapes)
    for (const std::size_t kilobytes : {64, 256, 1024, 4096}) {
      const std::string stem = std::string(shape.name) + "-" + std::to_string(kilobytes) + "k";
      const std::string path = (folder / (stem + ".dng")).string();
      zal_io_test::writeDng(path, {.orientation = 6, .xmp = shape.packet(kilobytes * 1024)});
      for (const char* suffix : {".jpg", ".tif"}) {
        const std::string name = std::string(shape.name) + "/" + std::to_string(kilobytes) + "k/" + (suffix + 1);
        const std::string saved = (folder / (stem + "-saved" + suffix)).string();
        benchmark::RegisterBenchmark(name.c_str(), save, path, saved)->Unit(benchmark::kMillisecond)->UseRealTime();
      }
    }
  const struct {
    const char* name;
    std::uint16_t firstTag, first, exifEntries;
    std::uint32_t valueBytes;
  } rawShapes[] = {{"raw-exif-entries-sharing-values", 271, 1, 65534, 65000},
                   {"raw-iptc-entries-sharing-8MB", 33723, 65535, 0, 8u << 20}};
  const auto registerSave = [&](const std::string& name, const std::string& path) {
    const std::string saved = (folder / (name + "-saved.jpg")).string();
    benchmark::RegisterBenchmark((name + "/jpg").c_str(), save, path, saved)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  for (const auto& shape : rawShapes) {
    const std::string path = (folder / (std::string(shape.name) + ".dng")).string();
    writeCraftedRaw(path, shape.firstTag, shape.first, shape.exifEntries, shape.valueBytes);
    registerSave(shape.name, path);
  }
  const std::string pastTheFile = (folder / "preview-past-the-file.raf").string(),
                    commentPreview = (folder / "preview-of-comments.raf").string(), xmpBombs = (folder / "xmp-bomb.png").string(),
                    manyBombs = (folder / "many-bombs.png").string();
  std::ofstream(pastTheFile, std::ios::binary) << zal_io_test::rafWithPreview("\xFF\xD8", 0xFFFFFFFF);
  std::ofstream(commentPreview, std::ios::binary) << zal_io_test::rafWithPreview(commentSegments());
  const std::string bomb = spacesInflatingTo256MB();
  const std::string xmpBomb = pngChunk("iTXt", std::string("XML:com.adobe.xmp\0\1\0\0\0", 22) + bomb);
  writePng(xmpBombs, xmpBomb, 1);
  writePng(manyBombs, xmpBomb + pngChunk("zTXt", std::string("Comment\0\0", 9) + bomb), 16);
  registerSave("raf-preview-past-the-file", pastTheFile);
  registerSave("raf-preview-of-8MB-comment-segments", commentPreview);
  registerSave("png-compressed-xmp-inflating-to-256MB", xmpBombs);
  registerSave("png-16-xmp-and-16-comment-chunks-inflating-to-256MB", manyBombs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
