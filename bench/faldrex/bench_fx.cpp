// Speed of fx over every built-in effect script on a 1600 x 1067 photo, on the calling thread (fx
// starts none). The host's loader hands out copies of images decoded beforehand, at the sizes of
// the program's effect images, so each figure is the script's own work plus one copy per image.
// After the runs: the median over the presets and the slowest preset. Target: every preset under
// 150 ms.
#include "photo.h"

#include "faldrex/effects.h"
#include "fx/preset_table.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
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

void BM_EffectPreset(benchmark::State& state) {
  const int preset = int(state.range(0));
  state.SetLabel(faldrex::EffectPresetTable[preset]);
  IplImage* src = const_cast<IplImage*>(photo1600());
  IplPtr dst(cvCloneImage(src));
  ImageCache images;
  fx(src, dst.get(), preset, nullptr, nullptr, &ImageCache::load, nullptr, &images);  // warm-up and image cache
  for (auto _ : state) fx(src, dst.get(), preset, nullptr, nullptr, &ImageCache::load, nullptr, &images);
}

// The console report, and after it the median and the slowest preset.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_.push_back({run.GetAdjustedRealTime(), run.report_label});
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    const auto& median = times_[times_.size() / 2];
    const auto& slowest = times_.back();
    std::printf("\n%zu presets: median %.1f ms, slowest %.1f ms (\"%s\")\n", times_.size(), median.first,
                slowest.first, slowest.second.c_str());
  }

 private:
  std::vector<std::pair<double, std::string>> times_;
};

}  // namespace

BENCHMARK(BM_EffectPreset)->DenseRange(0, faldrex::kEffectPresetCount - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
