// Our TIFF reader on a 12-megapixel photograph at 8 and 16 bits, stored the ways writers store
// it: small strips, one strip for the whole picture or for each plane, tiles.
#include "tiff_fixtures.h"
#include "tiff_reader.h"

#include "support/test_images.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using zal_io_test::TiffStorage;

struct Layout {
  const char* name;
  TiffStorage storage;
};

// The third storage value is 256 in the tiled rows and 0 in the strip rows, and the fourth is true
// where the planes are stored apart. Rows named for a single strip add the values 1, 0.
const Layout kLayouts[] = {
    {"strips-lzw", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, false}},
    {"strips", {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false}},
    {"strip-lzw", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, false, 1, 0}},
    {"strip-deflate", {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 0, false, 1, 0}},
    {"strip", {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, false, 1, 0}},
    {"planes-strips-lzw", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true}},
    {"planes-strip-lzw", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 0, true, 1, 0}},
    {"planes-strip", {COMPRESSION_NONE, PHOTOMETRIC_RGB, 0, true, 1, 0}},
    {"tiles-lzw", {COMPRESSION_LZW, PHOTOMETRIC_RGB, 256, false}},
    {"planes-tiles-deflate", {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 256, true}},
};

void decode(benchmark::State& state, const std::string& path) {
  for (auto _ : state) benchmark::DoNotOptimize(Zal::io::detail::decodeTiffPixels(path, nullptr));
}

}  // namespace

// Writes every layout at both depths to disk before any benchmark runs, so writing stays out of
// the timings.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The process id keeps simultaneous runs from overwriting or removing each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tarnwick-tiff-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const cv::Mat photo = tarnwick::testing::loadBracketSet("Flowers", 12.0)[1];
  for (const int depth : {CV_8U, CV_16U}) {
    cv::Mat samples;
    // The factor 257 spreads 8-bit samples over the full 16-bit range: 255 * 257 = 65535.
    photo.convertTo(samples, depth, depth == CV_16U ? 257.0 : 1.0);
    for (const Layout& layout : kLayouts) {
      const std::string name = std::string(layout.name) + (depth == CV_16U ? "/16" : "/8");
      // The depth here is OpenCV's constant, 0 or 2, so the files are named like strips0.tif and
      // strips2.tif; it keeps the two depths apart.
      const std::string path = (folder / (std::string(layout.name) + std::to_string(depth) + ".tif")).string();
      zal_io_test::writeTiff(path, samples, layout.storage);
      // Processor time covers all threads of the process, while wall time decides how many
      // iterations run.
      benchmark::RegisterBenchmark(name.c_str(), decode, path)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The benchmarks read these files while they run, so the folder can go only afterwards.
  std::filesystem::remove_all(folder);
  return 0;
}
