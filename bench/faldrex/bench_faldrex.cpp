// Speed of the adjustment primitives the engine renders with, on a 12-megapixel 8-bit BGR photo, one
// thread. Targets: ptApplyMap (full map, no transform) under 15 ns per pixel, ptSmoothFilterSP under
// 30 ns per pixel, a named blend mode with a 4-channel layer under 10 ns per pixel. The "per_pixel" counter gives the time per pixel, "faults_per_call" the page faults
// of one call: source and destination are allocated and touched once, outside the timed loop.
#include "photo.h"

#include "faldrex/faldrex.h"
#include "parallel_for.h"
#include "pixel/blend/blend_modes.h"
#include "support/process_stats.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using faldrex::bench::IplPtr;
using faldrex::bench::photo;
using faldrex::bench::toIpl;

// Times `render` over buffers the caller allocated and touched once, outside the timed loop, and
// reports the time and the page faults per call: a render that faults is paying for fresh memory.
template <class Render>
void timeRenders(benchmark::State& state, const IplImage* image, Render render) {
  render();  // warm-up: the library's own first touches are not part of the figure
  const long faults = tarnwick::testing::pageFaults();
  for (auto _ : state) benchmark::DoNotOptimize(render());
  state.counters["per_pixel"] = benchmark::Counter(double(image->width) * image->height * double(state.iterations()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["faults_per_call"] = double(tarnwick::testing::pageFaults() - faults) / double(state.iterations());
}

struct MapDeleter {
  void operator()(ColorMap* map) const { ptDeleteColorMap(map); }
};

// Every stage a render of the adjustment panel can switch on, without a transform; `lens` false
// leaves the lens neutral, the common case of an edit.
std::unique_ptr<ColorMap, MapDeleter> fullMap(bool lens = true) {
  std::unique_ptr<ColorMap, MapDeleter> map(ptNewColorMap());
  ptExposureSP(map.get(), 25);
  ptContrastSP(map.get(), 20);
  ptLightDarkSP(map.get(), 20, 30);
  ptWhiteBlackPoint(map.get(), 250, 5);
  ptRealExposure(map.get(), 30);
  ptWhiteBalanceSP(map.get(), 5200, 1.02);
  ptAdjustColorGlobalSP(map.get(), 10, 25);
  const int hue[12] = {5, 0, -5, 0, 10, 0, 0, 0, -10, 0, 0, 0}, sat[12] = {10, 0, 20, 0, 0, -20, 0, 0, 15, 0, 0, 0},
            light[12] = {0, 5, 0, 0, -5, 0, 0, 10, 0, 0, 0, 0};
  ptAdjustColor(map.get(), hue, sat, light);
  if (lens) ptLensCorrection(map.get(), -30, 10);
  return map;
}

void renderMap(benchmark::State& state, ColorMap* map) {
  IplPtr src = toIpl(photo());
  IplPtr dst(cvCreateImage(cvSize(src->width, src->height), IPL_DEPTH_8U, 3));
  std::memset(dst->imageData, 0, std::size_t(dst->imageSize));
  timeRenders(state, dst.get(), [&] { return ptApplyMap(src.get(), nullptr, dst.get(), map, nullptr, nullptr); });
}

void BM_ApplyMapFull(benchmark::State& state) { renderMap(state, fullMap().get()); }
void BM_ApplyMapFullNoLens(benchmark::State& state) { renderMap(state, fullMap(false).get()); }
void BM_ApplyMapIdentity(benchmark::State& state) {
  std::unique_ptr<ColorMap, MapDeleter> map(ptNewColorMap());
  renderMap(state, map.get());
}

struct TransformDeleter {
  void operator()(Transform* transform) const { ptDeleteTransform(transform); }
};

// A brightness move drawn on the image view: the whole photo scaled to 1600 pixels wide, rendered in
// strips of 32 rows as the engine does (one thread here). "per_pixel" counts output pixels.
void BM_ApplyMapViewStrips(benchmark::State& state) {
  constexpr int kViewWidth = 1600, kStripRows = 32;
  IplPtr src = toIpl(photo());
  const double scale = double(src->width) / kViewWidth;
  const int viewHeight = int(src->height / scale);
  IplPtr dst(cvCreateImage(cvSize(kViewWidth, viewHeight), IPL_DEPTH_8U, 3));
  std::memset(dst->imageData, 0, std::size_t(dst->imageSize));
  std::unique_ptr<ColorMap, MapDeleter> map(ptNewColorMap());
  ptBrightnessSP(map.get(), 20);
  timeRenders(state, dst.get(), [&] {
    bool ok = true;
    for (int first = 0; first < viewHeight; first += kStripRows) {
      const int rows = std::min(kStripRows, viewHeight - first);
      IplImage strip;
      cvInitImageHeader(&strip, cvSize(kViewWidth, rows), IPL_DEPTH_8U, 3);
      strip.imageData = dst->imageData + std::ptrdiff_t(dst->widthStep) * first;
      strip.widthStep = dst->widthStep;
      std::unique_ptr<Transform, TransformDeleter> t(ptNewTransform(0, 0, src->width, src->height));
      ptTransformShift(t.get(), float(-(0.5 * scale - 0.5)), float(-(0.5 * scale - 0.5)));
      ptTransformScale(t.get(), float(1.0 / scale), float(1.0 / scale));
      ptTransformShift(t.get(), 0.0f, float(-first));
      ok = ptApplyMap(src.get(), nullptr, &strip, map.get(), t.get(), nullptr) && ok;
    }
    return ok;
  });
}

// radius in tenths of a pixel; sharpening with a small dead zone.
void BM_SmoothFilter(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  IplPtr dst = toIpl(photo());
  const double radius = double(state.range(0)) / 10;
  timeRenders(state, dst.get(), [&] { return ptSmoothFilterSP(src.get(), dst.get(), radius, 60, 2, nullptr); });
}

// A blend mode chosen by name: a 4-channel texture of a tenth of the photo's size, cover-centred at
// 80 % over the photo into a separate destination; on one thread (the modes' rows otherwise run on
// all cores).
void BM_BlendModeByName(benchmark::State& state) {
  const tarnwick::SerialLoops oneThread;
  const char* mode = faldrex::BlendModeNames[state.range(0)];
  state.SetLabel(mode);
  IplPtr src = toIpl(photo());
  IplPtr dst = toIpl(photo());
  IplPtr layer(cvCreateImage(cvSize(src->width / 3, src->height / 3), IPL_DEPTH_8U, 4));
  cv::Mat texture = cv::cvarrToMat(layer.get());
  cv::randu(texture, cv::Scalar::all(0), cv::Scalar::all(256));
  const faldrex::BlendModeEntry& entry = faldrex::BlendModeTable[faldrex::pxBlendModeIndex(mode)];
  timeRenders(state, dst.get(), [&] { return entry.fn(src.get(), dst.get(), layer.get(), 0, 80, 0, nullptr); });
}

}  // namespace

BENCHMARK(BM_BlendModeByName)->Arg(0)->Arg(3)->Arg(9)->Arg(11)->Arg(18)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ApplyMapFull)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ApplyMapFullNoLens)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ApplyMapViewStrips)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ApplyMapIdentity)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SmoothFilter)->Arg(10)->Arg(20)->Arg(35)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
