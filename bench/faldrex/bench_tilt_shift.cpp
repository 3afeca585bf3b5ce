// Speed of the tilt-shift blurs on a 12-megapixel 8-bit BGR photo. Target: preparing the state and
// one round render under 1 s in all (the wall time of BM_TiltShiftStartAndRound). "faults_per_call"
// gives the page faults of one call, "cpu_s" the processor time of all threads per call: on a busy
// machine it says more about the work than the wall time.
#include "photo.h"

#include "faldrex/faldrex.h"
#include "support/process_stats.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

using faldrex::bench::IplPtr;
using faldrex::bench::photo;
using faldrex::bench::toIpl;

// Times `run`, after one untimed warm-up, with its page faults and processor time per call.
template <class Run>
void timeCalls(benchmark::State& state, Run run) {
  run();
  const long faults = tarnwick::testing::pageFaults();
  const double cpu = tarnwick::testing::processorSeconds();
  for (auto _ : state) run();
  const double calls = double(state.iterations());
  state.counters["faults_per_call"] = double(tarnwick::testing::pageFaults() - faults) / calls;
  state.counters["cpu_s"] = (tarnwick::testing::processorSeconds() - cpu) / calls;
}

// A sharp disc in the middle of the photo, fully blurred from a third of its height on.
void renderRound(TiltShiftState* shift, IplImage* src, IplImage* dst) {
  AppplyShiftRound(shift, dst, 0.03f, src->width / 2, src->height / 2, src->height / 8, src->height / 3, nullptr, 1);
}

void BM_TiltShiftStartAndRound(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  IplPtr dst = toIpl(photo());
  state.SetLabel(std::to_string(src->width) + "x" + std::to_string(src->height));
  timeCalls(state, [&] {
    TiltShiftState* shift = doShiftStart(src.get());
    renderRound(shift, src.get(), dst.get());
    doShiftEnd(shift);
  });
}

void BM_TiltShiftStart(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  timeCalls(state, [&] { doShiftEnd(doShiftStart(src.get())); });
}

// Renders from one prepared state, as a host does while the user moves the focus.
void BM_TiltShiftRound(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  IplPtr dst = toIpl(photo());
  TiltShiftState* shift = doShiftStart(src.get());
  timeCalls(state, [&] { renderRound(shift, src.get(), dst.get()); });
  doShiftEnd(shift);
}

void BM_TiltShiftLine(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  IplPtr dst = toIpl(photo());
  TiltShiftState* shift = doShiftStart(src.get());
  timeCalls(state, [&] {
    AppplyShiftLine(shift, dst.get(), 0.03f, 0, src->height / 2, src->width, src->height / 3, src->height / 10,
                    src->height / 4, nullptr, 1);
  });
  doShiftEnd(shift);
}

// The aperture state: three 2-D convolutions; the kernel's side is 2 * (strength x the smaller side) + 1.
void BM_ApertureStart(benchmark::State& state) {
  IplPtr src = toIpl(photo());
  IplPtr aperture(cvCreateImage(cvSize(64, 64), IPL_DEPTH_8U, 3));
  cv::Mat disc = cv::cvarrToMat(aperture.get());
  disc.setTo(cv::Scalar::all(0));
  cv::circle(disc, {32, 32}, 30, cv::Scalar::all(255), -1);
  const float strength = float(state.range(0)) / 1000;
  timeCalls(state, [&] { doShiftApEnd(doShiftApStart(src.get(), aperture.get(), strength)); });
}

}  // namespace

BENCHMARK(BM_TiltShiftStartAndRound)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TiltShiftStart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TiltShiftRound)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TiltShiftLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ApertureStart)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_MAIN();
