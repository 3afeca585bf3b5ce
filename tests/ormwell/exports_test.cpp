/*
 * Exercises the library's entry points, partly through symbols looked up in the loaded shared
 * object and partly by direct calls. An XDllRun holds the buffers and the parameter block handed
 * to XDll, and the checks read the results back from that same run. The attached tables select the
 * operator: T1 alone gives the global one, and with none of them the levels already in lumout go
 * straight to the final transform. Standard output is captured while XDll runs.
 */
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
  // The internal transform must not be found by its plain name, so a null result is the passing
  // one here.
  EXPECT_EQ(library.symbol("applyTransform"), nullptr);
}

TEST(OrmwellLibrary, TransformsWithBlocksFromTheRealMemoryManager) {
  LoadedLibrary library(programPath("libormwell.so"));
  ASSERT_TRUE(library.loaded()) << library.error();
  // Taking the type from the header's declaration keeps this pointer in step with the signature of
  // XDll.
  const auto xdll = reinterpret_cast<decltype(&XDll)>(library.symbol("XDll"));
  ASSERT_NE(xdll, nullptr);
  XDllRun run(8, 8, 3);
  run.lumout.assign(run.pixels(), 42.0f);
  tarnwick::testing::CapturedStdout capture;
  xdll(&run.params, nullptr);
  capture.finish();
  EXPECT_EQ(run.outAt(7, 7, 2), 42);
  // A row is 8 x 3 colour bytes plus 3 of padding, so its last byte is padding and must keep the
  // fill value.
  EXPECT_EQ(run.out[run.rowBytes() - 1], ormwell_test::kUntouched);
}

// A run of the global operator on a scene that depends on `seed`.
XDllRun globalRun(int seed) {
  XDllRun run(96, 96);
  // The remainder keeps luminance within 1 to 1000, the bounds set below. With seed 0, pixel 143
  // gives 1001 % 1000 = 1 and so luminance 2.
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
    // The jthreads join when this vector goes out of scope, so every call has ended before the
    // capture finishes and the bytes are compared. Each thread works on its own run, and the
    // vector of runs must not grow while they hold references into it.
    std::vector<std::jthread> threads;
    for (auto& run : parallel) threads.emplace_back([&run] {
      for (int repeat = 0; repeat < 5; ++repeat) XDll(&run.params, nullptr);
    });
  }
  capture.finish();
  for (std::size_t k = 0; k < serial.size(); ++k) EXPECT_EQ(serial[k].out, parallel[k].out) << k;
}

}  // namespace

namespace {

// Each operator with one of the planes or tables it uses missing: nothing is written.
TEST(OrmwellLibrary, OddArgumentsAreRefusedAtTheDoor) {
  struct Case {
    const char* what;
    bool t1, t2, t5;
    void (*spoil)(XDllParams&);
  };
  const Case cases[] = {
      {"envelope without luminance", true, true, true, [](XDllParams& p) { p.lum = nullptr; }},
      {"envelope without T3", true, true, true, [](XDllParams& p) { p.T3 = nullptr; }},
      {"envelope without T4", true, true, true, [](XDllParams& p) { p.T4 = nullptr; }},
      {"global without levels", true, false, false, [](XDllParams& p) { p.lumout = nullptr; }},
      {"global without luminance", true, false, false, [](XDllParams& p) { p.lum = nullptr; }},
      {"block without levels", false, true, true, [](XDllParams& p) { p.lumout = nullptr; }},
      {"transform without levels", false, false, false, [](XDllParams& p) { p.lumout = nullptr; }},
      {"without ratios", false, false, false, [](XDllParams& p) { p.ratio = nullptr; }},
      {"negative padding", false, false, false, [](XDllParams& p) { p.rowPadding = -4; }},
      {"negative width", false, false, false, [](XDllParams& p) { p.width = -8; }},
  };
  tarnwick::testing::CapturedStdout capture;
  for (const Case& c : cases) {
    XDllRun run(70, 70);
    ormwell_test::ToneTables::standard().attach(run.params, c.t1, c.t2, c.t5);
    // Spoiling comes after attaching, so that attach cannot fill in again what the case has
    // cleared.
    c.spoil(run.params);
    XDll(&run.params, nullptr);
    EXPECT_TRUE(run.outUntouched()) << c.what;
  }
  XDll(nullptr, nullptr);

  std::vector<float> lum(16, 1.0f);
  // The marker -1 shows that a refused call leaves the minimum alone as well as returning 0.
  float minimum = -1.0f;
  EXPECT_EQ(bestGuessOffset(16.0, nullptr, 1.0f, 1e-9f, 4, 4, 0, 0, 0, lum.data()), 0.0f);
  EXPECT_EQ(bestGuessOffset(16.0, &minimum, 1.0f, 1e-9f, 4, 4, 0, 0, 0, nullptr), 0.0f);
  EXPECT_EQ(bestGuessOffset(16.0, &minimum, 1.0f, 1e-9f, -4, 4, 0, 0, 0, lum.data()), 0.0f);
  EXPECT_EQ(minimum, -1.0f);

  const std::vector<std::uint16_t> image(16, 100);
  const std::uint16_t* images[] = {image.data(), nullptr};
  double avg[2] = {0.0, 0.0};
  // A count of one normally yields 128 without reading the image, so an average still at 0 shows
  // that these calls stop before writing it.
  recomputeAvgBrightness(nullptr, avg, 1, 4, 4);
  recomputeAvgBrightness(images, nullptr, 1, 4, 4);
  recomputeAvgBrightness(images, avg, 2, 4, 4);
  recomputeAvgBrightness(images, avg, -1, 4, 4);
  recomputeAvgBrightness(images, avg, 2, -4, 4);
  EXPECT_EQ(avg[0], 0.0);
  capture.finish();
}

}  // namespace
