// Saving a small picture to JPEG and to TIFF with the metadata of a TIFF source whose XMP packet
// (tag 700, of any size) is crafted: many "tiff:Orientation=" with the quotes only at the packet's
// end, or as many well-formed orientations, from 64 KB to 4 MB. Reports the peak memory of the
// process so far (run one case a process, with --benchmark_filter, for each case's own).
#include "tiff_fixtures.h"

#include "support/process_stats.h"
#include "zal/io/image_encoder.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// `tiff:Orientation=` repeated to `size` bytes, closed by one well-formed value: a scan that looks
// for each name's quote from the name reads to the end once per name.
std::string quotesAtTheEnd(std::size_t size) {
  static const std::string name = "tiff:Orientation=", last = "tiff:Orientation=\"6\"/>";
  std::string packet = "<rdf:Description ";
  while (packet.size() + name.size() + last.size() <= size) packet += name;
  return packet + last;
}

// Well-formed orientations, each of them rewritten.
std::string wellFormed(std::size_t size) {
  static const std::string attribute = "tiff:Orientation=\"6\" ";
  std::string packet = "<rdf:Description ";
  while (packet.size() + attribute.size() + 2 <= size) packet += attribute;
  return packet + "/>";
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
  const cv::Mat source(48, 64, CV_8UC3, cv::Scalar(10, 20, 30));
  const struct {
    const char* name;
    std::string (*packet)(std::size_t);
  } shapes[] = {{"quotes-at-end", quotesAtTheEnd}, {"well-formed", wellFormed}};
  for (const auto& shape : shapes)
    for (const std::size_t kilobytes : {64, 256, 1024, 4096}) {
      const std::string stem = std::string(shape.name) + "-" + std::to_string(kilobytes) + "k";
      const std::string path = (folder / (stem + ".tif")).string();
      zal_io_test::TiffStorage storage{COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false};
      storage.xmp = shape.packet(kilobytes * 1024);
      zal_io_test::writeTiff(path, source, storage);
      for (const char* suffix : {".jpg", ".tif"}) {
        const std::string name = std::string(shape.name) + "/" + std::to_string(kilobytes) + "k/" + (suffix + 1);
        const std::string saved = (folder / (stem + "-saved" + suffix)).string();
        benchmark::RegisterBenchmark(name.c_str(), save, path, saved)->Unit(benchmark::kMillisecond)->UseRealTime();
      }
    }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
