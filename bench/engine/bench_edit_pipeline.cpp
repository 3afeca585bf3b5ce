// One slider change re-rendered through the edit projects: the post-processing project on a
// 1600 x 1067 working picture (every colour adjustment set, no noise reduction), and the save
// project on a 24-megapixel picture. Reports the median of repeated runs, the page faults and the
// processor time of all threads per run.
#include "engine_instance.h"
#include "image_entity.h"
#include "support/process_stats.h"
#include "support/test_images.h"

#include "zal/zal.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <QPolygon>
#include <QVector4D>

#include <memory>
#include <stdexcept>

namespace {

using namespace Zal;

using tarnwick::bench::Instance;
using tarnwick::bench::instance;
using tarnwick::bench::object;

template <class T, class Fn>
void change(const Instance& base, const QString& name, Fn fn) {
  T& o = object<T>(base, name);
  o.setEnabled(false);
  fn(o);
  o.setEnabled(true);
}

cv::Mat photoAt(cv::Size size) {
  cv::Mat scaled;
  cv::resize(tarnwick::testing::loadBracketSet("OldHouse")[1], scaled, size, 0, 0, cv::INTER_CUBIC);
  return scaled;
}

void put(const Instance& base, const char* entity, const cv::Mat& image) {
  auto& target = dynamic_cast<detail::ImageEntity&>(object<CImageEntity>(base, entity));
  target.replaceImages(detail::ImageSet{{image}});
}

// Every colour adjustment away from neutral; `suffix` is "#0" in the post-processing project.
void setColourAdjustments(const Instance& base, const QString& suffix) {
  change<CAlgorithmGlobalContrast>(base, "AlgorithmGlobal_Contrast" + suffix, [](auto& o) { o.setValue(15); });
  change<CAlgorithmGlobalSaturation>(base, "AlgorithmGlobal_Saturation" + suffix, [](auto& o) { o.setValue(25); });
  change<CAlgorithmExposure>(base, "AlgorithmGlobal_Exposure" + suffix, [](auto& o) { o.setExposureValue(-10); });
  change<CAlgorithmLightDark>(base, "AlgorithmGlobal_LightDark" + suffix, [](auto& o) {
    o.setLightValue(-20);
    o.setDarkValue(30);
  });
  change<CAlgorithmWhiteBlackPoint>(base, "AlgorithmGlobal_WhiteBlackPoint" + suffix, [](auto& o) {
    o.setWhiteValue(10);
    o.setBlackValue(5);
  });
  change<CAlgorithmCurve>(base, "AlgorithmGlobal_Curve" + suffix, [](auto& o) {
    o.setCurveValue(QPolygon(QVector<QPoint>{{0, 192}, {80, 100}, {192, 0}, {192, 192}}));
  });
  change<CAlgorithmColor>(base, "AlgorithmColor" + suffix, [](auto& o) {
    o.setTempValue(5200);
    o.setTintValue(500);
  });
  change<CAlgorithmAberration>(base, "Algorithm_Aberration" + suffix, [](auto& o) {
    o.setRedValue(20);
    o.setBlueValue(-20);
  });
  change<CAlgorithmLensCorrection>(base, "Algorithm_LensCorrection" + suffix, [](auto& o) {
    o.setAmountValue(-30);
    o.setMidpointValue(20);
  });
}

// Moves the brightness slider and re-runs from `start`, as a slider command does.
void sliderLoop(benchmark::State& state, const Instance& base, const QString& brightness, const QString& start) {
  int value = 10;
  const long faults = tarnwick::testing::pageFaults();
  const double processor = tarnwick::testing::processorSeconds();
  for (auto _ : state) {
    value = value == 10 ? 11 : 10;
    change<CAlgorithmGlobalBrightness>(base, brightness, [&](auto& o) { o.setValue(value); });
    if (object<CBaseObject>(base, start).execute(true) != 0) state.SkipWithError("the run failed");
  }
  const double runs = double(state.iterations());
  state.counters["faults/run"] = double(tarnwick::testing::pageFaults() - faults) / runs;
  // The work of all threads: on a busy machine the wall time says more about the load.
  state.counters["cpu_ms/run"] = (tarnwick::testing::processorSeconds() - processor) * 1e3 / runs;
}

void PreviewSlider(benchmark::State& state) {
  static const Instance post = [] {
    Instance base = instance("postprocess.cfg");
    put(base, "LDRCacheImageEntity", photoAt({1600, 1067}));
    setColourAdjustments(base, "#0");
    change<CRotate>(base, "Rotate#0", [](auto& o) { o.setValue(int(0)); });
    object<CBaseObject>(base, "Algorithm_Noise#0").execute(true);
    return base;
  }();
  const int turn = int(state.range(0));
  change<CRotate>(post, "Rotate#0", [&](auto& o) { o.setValue(turn); });
  sliderLoop(state, post, "AlgorithmGlobal_Brightness#0", "AlgorithmGlobalBegin#0");
}
BENCHMARK(PreviewSlider)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void SaveSlider(benchmark::State& state) {
  static const Instance save = [] {
    Instance base = instance("save.cfg");
    put(base, "ToneMappedImageEntity", photoAt({6000, 4000}));
    setColourAdjustments(base, "");
    object<CBaseObject>(base, "Algorithm_Save").setEnabled(false);
    return base;
  }();
  const int turn = int(state.range(0));
  change<CRotate>(save, "Rotate", [&](auto& o) { o.setValue(turn); });
  sliderLoop(state, save, "AlgorithmGlobal_Brightness", "Algorithm_Noise");
}
BENCHMARK(SaveSlider)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
