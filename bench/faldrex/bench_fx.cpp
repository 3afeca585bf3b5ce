// Speed of fx over every built-in effect script on a 1600 x 1067 photo, on one thread and on all
// the cores the process may use (taskset narrows them). The host's loader hands out copies of
// images decoded beforehand, at the sizes of the program's effect images, so each figure is the
// script's own work plus one copy per image. After the runs: a table of every preset on one thread
// and on all cores, the median and the slowest preset of each, and the load of the machine before
// and after. Target: every preset under 150 ms on all cores.
#include "photo.h"

#include "faldrex/effects.h"
#include "fx/preset_table.h"
#include "parallel_for.h"
#include "support/process_stats.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using faldrex::bench::IplPtr;

// A picture per (kind, name), made once: BGRA for ".png" names but the BGR ones the kernels want,
// BGR for the others; noise on a gradient, so every blend has something to do.
class ImageCache {
 public:
  static IplImage* load(int kind, const char* name, void* user) {
    return cvCloneImage(static_cast<ImageCache*>(user)->image(kind, name));
  }

 private:
  const IplImage* image(int kind, const std::string& name) {
    IplPtr& slot = images_[{kind, name}];
    if (!slot) slot = make(kind, name);
    return slot.get();
  }
  static IplPtr make(int kind, const std::string& name) {
    static const char* const bgrPng[] = {"Texturize1_10.png",       "bw1.png", "bw2.png", "Beattle_blaky2.png",
                                         "Beattle_Monochrome2.png", "Strumo_Monochrome.png"};
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const int channels = png && std::find(std::begin(bgrPng), std::end(bgrPng), name) == std::end(bgrPng) ? 4 : 3;
    const cv::Size size = kind == EffectImageFrame ? cv::Size(96, 96) : cv::Size(1024, 768);
    IplPtr image(cvCreateImage(cvSize(size.width, size.height), IPL_DEPTH_8U, channels));
    cv::Mat mat = cv::cvarrToMat(image.get());
    cv::randu(mat, cv::Scalar::all(0), cv::Scalar::all(256));
    return image;
  }
  std::map<std::pair<int, std::string>, IplPtr> images_;
};

const IplImage* photo1600() {
  static const IplPtr image = [] {
    cv::Mat scaled;
    cv::resize(faldrex::bench::photo(), scaled, cv::Size(1600, 1067), 0, 0, cv::INTER_AREA);
    return faldrex::bench::toIpl(scaled);
  }();
  return image.get();
}

// Argument 0: the preset; argument 1: 1 for one thread, 0 for all cores.
void BM_EffectPreset(benchmark::State& state) {
  const int preset = int(state.range(0));
  std::optional<tarnwick::SerialLoops> oneThread;
  if (state.range(1) == 1) oneThread.emplace();
  state.SetLabel(faldrex::EffectPresetTable[preset]);
  IplImage* src = const_cast<IplImage*>(photo1600());
  IplPtr dst(cvCloneImage(src));
  ImageCache images;
  fx(src, dst.get(), preset, nullptr, nullptr, &ImageCache::load, nullptr, &images);  // warm-up and image cache
  for (auto _ : state) fx(src, dst.get(), preset, nullptr, nullptr, &ImageCache::load, nullptr, &images);
}

// The console report, then every preset's time on one thread and on all cores, and the median and
// the slowest preset of each.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  static constexpr double kTargetMs = 150;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        const std::string name = run.benchmark_name();
        Row& row = rows_[argument(name, "preset:")];
        row.label = run.report_label;
        (argument(name, "one_thread:") == 1 ? row.oneThread : row.allCores) = run.GetAdjustedRealTime();
      }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (rows_.empty()) return;
    std::printf("\n%-6s %-62s %12s %12s\n", "preset", "script", "one thread", "all cores");
    for (const auto& [preset, row] : rows_)
      std::printf("%-6d %-62.62s %9.1f ms %9.1f ms%s\n", preset, row.label.c_str(), row.oneThread, row.allCores,
                  row.allCores > kTargetMs ? "  over" : "");
    std::printf("\n");
    summarise("one thread", &Row::oneThread);
    summarise("all cores", &Row::allCores);
  }

 private:
  struct Row {
    std::string label;
    double oneThread = 0, allCores = 0;
  };

  // The number after `key` in a benchmark's name.
  static int argument(const std::string& name, const std::string& key) {
    return std::stoi(name.substr(name.find(key) + key.size()));
  }

  void summarise(const char* what, double Row::*time) const {
    std::vector<std::pair<double, std::string>> times;
    for (const auto& [preset, row] : rows_)
      if (row.*time > 0) times.push_back({row.*time, row.label});
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto over = std::count_if(times.begin(), times.end(), [](const auto& t) { return t.first > kTargetMs; });
    std::printf("%-10s: %zu presets, median %.1f ms, slowest %.1f ms (\"%s\"), %td over %.0f ms\n", what, times.size(),
                times[times.size() / 2].first, times.back().first, times.back().second.c_str(), over, kTargetMs);
  }

  std::map<int, Row> rows_;
};

}  // namespace

BENCHMARK(BM_EffectPreset)
    ->ArgsProduct({benchmark::CreateDenseRange(0, faldrex::kEffectPresetCount - 1, 1), {1, 0}})
    ->ArgNames({"preset", "one_thread"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("%d usable cores, load %.1f\n", tarnwick::testing::usableCores(), tarnwick::testing::loadAverage());
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("load after the runs %.1f\n", tarnwick::testing::loadAverage());
  benchmark::Shutdown();
  return 0;
}
