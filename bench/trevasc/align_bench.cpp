// AlignLDR on a 12-megapixel pair of real exposures (the brighter one moved by (+7, -4)), with and
// without the rotation search. Counters: page faults per call (fresh memory is expensive here).
#include "support/process_stats.h"
#include "support/test_images.h"
#include "trevasc/trevasc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

using tarnwick::testing::Planes;

struct Pair {
  Planes ref;
  Planes moving;
  Planes out;
};

const Pair& pair() {
  static const Pair p = [] {
    const auto frames = tarnwick::testing::loadBracketSet("OldHouse", 12.0);
    Pair result{tarnwick::testing::toPlanes(frames[0]), tarnwick::testing::toPlanes(frames[1]), {}};
    const Planes& bright = result.moving;
    result.moving = tarnwick::testing::makePlanes(bright.width, bright.height, [&](int x, int y, int c) {
      const int sx = x - 7;
      const int sy = y + 4;
      return sx >= 0 && sx < bright.width && sy >= 0 && sy < bright.height ? bright.at(c, sx, sy) : 0;
    });
    result.out = result.ref;
    return result;
  }();
  return p;
}

LdrImage record(Planes& p) {
  return {p.width, p.height, 1.0f, p.plane[0].data(), p.plane[1].data(), p.plane[2].data()};
}

void alignLdr(benchmark::State& state) {
  Pair& p = const_cast<Pair&>(pair());
  LdrImage ref = record(p.ref);
  LdrImage moving = record(p.moving);
  LdrImage out = record(p.out);
  const int searchRotation = int(state.range(0));
  // The trace lines are dropped while timing so that the table stays readable.
  std::optional<tarnwick::testing::QuietStdout> quiet(std::in_place);
  const long faultsBefore = tarnwick::testing::pageFaults();
  for (auto _ : state) benchmark::DoNotOptimize(AlignLDR(&ref, &moving, &out, 1, searchRotation, nullptr));
  quiet.reset();
  state.counters["faults/call"] = double(tarnwick::testing::pageFaults() - faultsBefore) / double(state.iterations());
  state.counters["Mpixel"] = double(p.ref.width) * p.ref.height / 1e6;
  state.SetLabel(searchRotation ? "shift and rotation" : "shift only");
}

BENCHMARK(alignLdr)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
