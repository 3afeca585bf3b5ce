#include "tone_tables.h"
#include "xdll_run.h"

#include "support/capture_stdout.h"
#include "support/library_loader.h"
#include "support/test_images.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using ormwell_test::XDllRun;
using tarnwick::testing::LoadedLibrary;
using tarnwick::testing::programPath;

TEST(OrmwellLibrary, ExportsEveryEntryPointByItsPlainName) {
  LoadedLibrary library(programPath("libormwell.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  for (const char* name : {"XDll", "bestGuessOffset", "recomputeAvgBrightness"})
    EXPECT_NE(library.symbol(name), nullptr) << name;
  EXPECT_EQ(library.symbol("applyTransform"), nullptr);
}

TEST(OrmwellLibrary, TransformsWithBlocksFromTheRealMemoryManager) {
  LoadedLibrary library(programPath("libormwell.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  const auto xdll = reinterpret_cast<decltype(&XDll)>(library.symbol("XDll"));
  ASSERT_NE(xdll, nullptr);
  XDllRun run(8, 8, 3);
  run.lumout.assign(run.pixels(), 42.0f);
  tarnwick::testing::CapturedStdout capture;
  xdll(&run.params, nullptr);
  capture.finish();
  EXPECT_EQ(run.outAt(7, 7, 2), 42);
  EXPECT_EQ(run.out[run.rowBytes() - 1], ormwell_test::kUntouched);
}

// A run of the global operator on a scene that depends on `seed`.
XDllRun globalRun(int seed) {
  XDllRun run(96, 96);
  for (std::size_t j = 0; j < run.pixels(); ++j) run.lum[j] = 1.0f + float((j * (seed + 7)) % 1000);
  run.params.lmin = 1.0f;
  run.params.lummax = 1000.0f;
  run.params.intensity = 0.3f;
  ormwell_test::ToneTables::standard().attach(run.params, true, false, false);
  return run;
}

TEST(OrmwellLibrary, CallsFromTwoThreadsGiveTheSameBytesAsCallsOneAfterTheOther) {
  tarnwick::testing::CapturedStdout capture;
  std::vector<XDllRun> serial, parallel;
  for (int seed = 0; seed < 4; ++seed) {
    serial.push_back(globalRun(seed));
    parallel.push_back(globalRun(seed));
  }
  for (auto& run : serial) XDll(&run.params, nullptr);
  {
    std::vector<std::jthread> threads;
    for (auto& run : parallel) threads.emplace_back([&run] {
      for (int repeat = 0; repeat < 5; ++repeat) XDll(&run.params, nullptr);
    });
  }
  capture.finish();
  for (std::size_t k = 0; k < serial.size(); ++k) EXPECT_EQ(serial[k].out, parallel[k].out) << k;
}

}  // namespace
