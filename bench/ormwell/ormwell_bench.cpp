// Wall time of each XDll operator on a 12-megapixel HDR scene, with the page faults of a
// call (fresh memory is what costs most on these machines).
#include "hdr_scene.h"
#include "support/process_stats.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

using tarnwick::testing::QuietStdout;

constexpr double kMegapixels = 12.0;

// The scene is merged and its offset estimated on the first call only, so that cost stays out of
// the timed loops. Every operator gets the same mutable run, and parameters set for one benchmark
// are still there when the next begins.
ormwell_test::XDllRun& preparedScene() {
  static ormwell_test::XDllRun run = [] {
    const auto scene = ormwell_test::mergeBracketSet("OldHouse", kMegapixels);
    ormwell_test::XDllRun r(scene, 0.58f);
    float minLum = 0.0f;
    r.params.lumoffset = bestGuessOffset(16.0, &minLum, scene.lummax, 1e-9f, scene.width, scene.height, 0, 0, 0,
                                         r.lum.data());
    // minLum is filled in by the bestGuessOffset call above, so this assignment has to follow it.
    r.params.lmin = minLum;
    return r;
  }();
  return run;
}

struct Usage {
  long faults;
  double systemSeconds;
};

// Totals for the whole process, all threads included, so only the difference of two readings means
// anything. Minor faults are those served without disk reads; 2 s and 500000 us give 2.5 s.
Usage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {u.ru_minflt, double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6};
}

void runOperator(benchmark::State& state, bool t1, bool t2, bool t5) {
  ormwell_test::XDllRun& run = preparedScene();
  // Attached on every run because the shared parameters may still hold the previous operator's
  // choice of tables.
  ormwell_test::ToneTables::standard().attach(run.params, t1, t2, t5);
  const QuietStdout quiet;
  long faults = 0;
  double system = 0.0;
  for (auto _ : state) {
    // Reading on both sides of the call keeps the benchmark loop's own faults out of the sums.
    const Usage before = usage();
    XDll(&run.params, nullptr);
    const Usage after = usage();
    faults += after.faults - before.faults;
    system += after.systemSeconds - before.systemSeconds;
    benchmark::DoNotOptimize(run.out.data());
  }
  state.counters["megapixels"] = double(run.pixels()) / 1e6;
  state.counters["faults/call"] = double(faults) / double(state.iterations());
  state.counters["kernel s/call"] = system / double(state.iterations());
}

void BM_GlobalHistogram(benchmark::State& state) { runOperator(state, true, false, false); }
void BM_BlockHistogram(benchmark::State& state) { runOperator(state, false, true, true); }
void BM_LocalEnvelope(benchmark::State& state) { runOperator(state, true, true, true); }

BENCHMARK(BM_GlobalHistogram)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BlockHistogram)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LocalEnvelope)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
