// Speed of MergeLDR and LDRTMO on a 12-megapixel three-frame set, one core, through the exports.
// Reports seconds per pixel (per pixel and frame for the merge) and page faults per call.
#include "support/process_stats.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using tarnwick::testing::Planes;

constexpr double kMegapixels = 12.0;

// The upscaled bracket, loaded once outside every timed part.
const std::array<Planes, 3>& bracket() {
  static const std::array<Planes, 3> planes = [] {
    const auto frames = tarnwick::testing::loadBracketSet("OldHouse", kMegapixels);
    return std::array<Planes, 3>{tarnwick::testing::toPlanes(frames[0]), tarnwick::testing::toPlanes(frames[1]),
                                 tarnwick::testing::toPlanes(frames[2])};
  }();
  return planes;
}

// Runs the timed loop and adds the per-item time and the page faults per call.
template <class Call>
void measure(benchmark::State& state, double itemsPerCall, const char* perItemName, Call&& call) {
  const long faultsBefore = tarnwick::testing::pageFaults();
  for (auto _ : state) call();
  state.counters[perItemName] =
      benchmark::Counter(itemsPerCall, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["page_faults"] = benchmark::Counter(double(tarnwick::testing::pageFaults() - faultsBefore),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_MergeLDR(benchmark::State& state) {
  std::array<Planes, 3> frames = bracket();
  const int width = frames[0].width, height = frames[0].height;
  const std::size_t n = std::size_t(width) * height;
  // Darkest first: the shortest exposure stands for the most radiance per byte value.
  const float exposures[3] = {4, 2, 1};
  std::vector<LdrImage> records;
  for (int k = 0; k < 3; ++k)
    records.push_back({width, height, exposures[k], frames[k].plane[0].data(), frames[k].plane[1].data(),
                       frames[k].plane[2].data()});
  std::array<std::vector<std::uint16_t>, 3> out;
  for (auto& p : out) p.assign(n, 0);
  // The saturation carry changes the frames once; later calls repeat the same work on its result.
  measure(state, double(n) * 3, "s_per_pixel_frame", [&] {
    MergeLDR(3, records.data(), out[0].data(), out[1].data(), out[2].data(), nullptr);
    benchmark::DoNotOptimize(out[0].data());
  });
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", 3 frames");
}

void BM_LDRTMO(benchmark::State& state) {
  const cv::Mat middle = tarnwick::testing::fromPlanes(bracket()[1]);
  const std::vector<std::uint8_t> src(middle.datastart, middle.dataend);
  std::vector<std::uint8_t> dst(src.size(), 0);
  const std::size_t n = middle.total();
  measure(state, double(n), "s_per_pixel", [&] {
    const int result = LDRTMO(dst.data(), src.data(), 0, middle.cols, middle.rows, 50.0, 3, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(result);
  });
  state.SetLabel(std::to_string(middle.cols) + "x" + std::to_string(middle.rows) + ", 3 channels, amount 50");
}

// The least time of the repetitions is the figure least disturbed by other work on the machine.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_MergeLDR)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);
BENCHMARK(BM_LDRTMO)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
