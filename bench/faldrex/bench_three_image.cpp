// Speed of the layered effects (glimmer, pervol, beattle, strumo) on a 12-megapixel 8-bit BGR photo,
// one thread, each layer a third of the photo's size stretched over it. "per_pixel" is the time per
// pixel; "faults_per_call" the page faults of one call, which stay near 0 when a run allocates only
// its tone tables.
#include "photo.h"
#include "pixel/pipelines/three_image/three_image.h"
#include "support/process_stats.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

namespace {

using faldrex::bench::IplPtr;

IplPtr newImage(int width, int height, int channels) {
  return IplPtr(cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, channels));
}

// Glimmer 1 to 4, pervol 1 to 3, beattle 1 to 5, strumo 1 to 5 as one index 0 to 16.
int runVariant(int index, IplImage* src, IplImage* bgr, IplImage* bgra, IplImage* dst) {
  if (index < 4) {
    IplImage* third = index == 0 ? bgr : bgra;
    return faldrex::applyGlimmer(src, bgra, bgr, third, dst, index + 1, nullptr);
  }
  if (index < 7) return faldrex::applyPervol(src, bgr, bgr, bgra, dst, index - 3, nullptr);
  if (index < 12) return faldrex::applyBeattle(src, bgr, bgra, bgr, dst, index - 6, nullptr);
  const int variant = index - 11;
  return faldrex::applyStrumo(src, bgra, variant == 4 ? bgr : bgra, dst, variant, nullptr);
}

const char* const kNames[] = {"glimmer 1", "glimmer 2", "glimmer 3", "glimmer 4", "pervol 1", "pervol 2",
                              "pervol 3",  "beattle 1", "beattle 2", "beattle 3", "beattle 4", "beattle 5",
                              "strumo 1",  "strumo 2",  "strumo 3",  "strumo 4",  "strumo 5"};

void BM_ThreeImageEffect(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(kNames[index]);
  const cv::Mat& photo = faldrex::bench::photo();
  IplPtr src = faldrex::bench::toIpl(photo), dst = newImage(photo.cols, photo.rows, 3);
  IplPtr bgr = newImage(photo.cols / 3, photo.rows / 3, 3), bgra = newImage(photo.cols / 3, photo.rows / 3, 4);
  cv::Mat layer3 = cv::cvarrToMat(bgr.get()), layer4 = cv::cvarrToMat(bgra.get());
  cv::randu(layer3, cv::Scalar::all(0), cv::Scalar::all(256));
  cv::randu(layer4, cv::Scalar::all(0), cv::Scalar::all(256));
  runVariant(index, src.get(), bgr.get(), bgra.get(), dst.get());  // warm-up
  const long faults = tarnwick::testing::pageFaults();
  for (auto _ : state) benchmark::DoNotOptimize(runVariant(index, src.get(), bgr.get(), bgra.get(), dst.get()));
  state.counters["per_pixel"] = benchmark::Counter(double(dst->width) * dst->height * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["faults_per_call"] = double(tarnwick::testing::pageFaults() - faults) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_ThreeImageEffect)->DenseRange(0, 16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
