// The automatic white balance of a 24-megapixel picture through the post-processing project: the
// photograph as it is (nothing clipped in one channel alone, measured as it comes) and under a
// blue cast that clips the blue of its sky and brightest walls (their blue filled in first).
// Reports the median of repeated runs and the processor time of all threads per run.
#include "engine_instance.h"
#include "image_entity.h"
#include "support/process_stats.h"
#include "support/test_images.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

namespace {

using namespace Zal;

using tarnwick::bench::Instance;
using tarnwick::bench::instance;
using tarnwick::bench::object;

Instance measuring(bool cast) {
  cv::Mat picture;
  cv::resize(tarnwick::testing::loadBracketSet("OldHouse")[1], picture, {6000, 4000}, 0, 0, cv::INTER_CUBIC);
  if (cast) cv::multiply(picture, cv::Scalar(1.25, 1.0, 0.8), picture);
  Instance base = instance("postprocess.cfg");
  dynamic_cast<detail::ImageEntity&>(object<CImageEntity>(base, "DenoisedImageEntity")).replaceImages(detail::ImageSet{{picture}});
  return base;
}

void AutoWhiteBalance(benchmark::State& state) {
  static const Instance plain = measuring(false), cast = measuring(true);
  CBaseObject& measure = object<CBaseObject>(state.range(0) ? cast : plain, "AlgorithmAuto_WhiteBalance#0");
  const double processor = tarnwick::testing::processorSeconds();
  for (auto _ : state)
    if (measure.execute(false) != 0) state.SkipWithError("the measurement failed");
  state.counters["cpu_ms/run"] = (tarnwick::testing::processorSeconds() - processor) * 1e3 / double(state.iterations());
}
BENCHMARK(AutoWhiteBalance)->ArgName("cast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
