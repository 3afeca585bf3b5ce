/*
 * Checks which operator XDll runs for each combination of T1, T2 and T5, by the text it prints and
 * by whether it writes output bytes. The runs are synthetic ramps, except in the last test, which
 * uses a merged photograph scene. That test splits a histogram operator's run into its levels and
 * the transform, and expects the same floats and bytes as one XDll call.
 */
#include "hdr_scene.h"
#include "tone_tables.h"
#include "xdll_run.h"

#include "ormwell/operator_levels.h"
#include "support/capture_stdout.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using ormwell_test::ToneTables;
using ormwell_test::XDllRun;
using tarnwick::testing::CapturedStdout;

// Printed in the table below for the combinations that choose no operator; with none of the three
// set, the transform's own line follows it.
const std::string kNothing = "\n 22222\n 222223333333333333333333";

struct DispatchCase {
  bool t1, t2, t5;
  std::string trace;   // everything printed, or what comes before the local envelope operator's own lines
  bool writes;
  bool linesFollow;    // the local envelope operator's lines follow
};

// A 64 x 64 ramp of luminance, large enough for every operator.
XDllRun rampRun() {
  XDllRun run(64, 64);
  // Luminance runs from 0.01 to just over 1, below lummax. The constant level of 100 is what tests
  // look for in the bytes when only the transform has run.
  for (std::size_t j = 0; j < run.pixels(); ++j) {
    run.lum[j] = 0.01f + float(j) / 4096.0f;
    run.lumout[j] = 100.0f;
  }
  run.params.lummax = 2.0f;
  run.params.lmin = 0.5f;
  run.params.lumoffset = 0.25f;
  run.params.intensity = 0.5f;
  return run;
}

TEST(XDllDispatch, ChoosesTheOperatorByWhichOfT1T2T5AreSet) {
  const DispatchCase cases[] = {
      {true, true, true, "\n tmo3\ninternel tmo3  w H  64 64\n", true, true},
      {true, false, false, "\ntmo global\n mem process", true, false},
      {false, true, true,
       "\n 22222\n classic\n lunmmax 2.000000 lmin 0.500000 lumoffset 0.250000 intensity 0.500000 light 0.000000 "
       "gammma 1.000000 \n class interere   size 4096\n mem process start\n mem process  mid\n mem process",
       true, false},
      {false, false, false, kNothing + "\n only transform fast", true, false},
      {true, true, false, kNothing, false, false},
      {true, false, true, kNothing, false, false},
      {false, true, false, kNothing, false, false},
      {false, false, true, kNothing, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "T1 " << c.t1 << " T2 " << c.t2 << " T5 " << c.t5);
    XDllRun run = rampRun();
    ToneTables::standard().attach(run.params, c.t1, c.t2, c.t5);
    CapturedStdout capture;
    XDll(&run.params, nullptr);
    const std::string trace = capture.finish();
    // With linesFollow only the start is compared, as the operator prints more after it.
    EXPECT_EQ(c.linesFollow ? trace.substr(0, c.trace.size()) : trace, c.trace);
    EXPECT_EQ(run.outUntouched(), !c.writes);
  }
}

TEST(XDllDispatch, TransformOnlyModeUsesTheCallersLevelsWithoutReports) {
  XDllRun run = rampRun();
  ormwell_test::recordedProgress().clear();
  CapturedStdout capture;
  XDll(&run.params, ormwell_test::recordProgress);
  capture.finish();
  EXPECT_TRUE(ormwell_test::recordedProgress().empty());
  // No tables are attached, so the level 100 passes through as the byte 100.
  EXPECT_EQ(run.outAt(5, 7, 2), 100);
}

// A null record is ignored: nothing is reported, printed or held, so the next call runs as usual.
TEST(XDllDispatch, IgnoresAMissingRecord) {
  ormwell_test::recordedProgress().clear();
  CapturedStdout capture;
  XDll(nullptr, ormwell_test::recordProgress);
  EXPECT_EQ(capture.finish(), "");
  EXPECT_TRUE(ormwell_test::recordedProgress().empty());

  XDllRun run = rampRun();
  CapturedStdout next;
  XDll(&run.params, nullptr);
  next.finish();
  EXPECT_EQ(run.outAt(5, 7, 2), 100);
}

// A histogram operator's levels alone, then the transform alone on them, give XDll's bytes of that
// operator; the levels alone print, report and write nothing but the levels.
struct LevelsAlone {
  const char* name;
  bool global;
  float light;
};

constexpr LevelsAlone kLevelsAlone[] = {{"block", false, 0.0f}, {"block", false, 0.6f}, {"global", true, 0.0f}};

TEST(XDllDispatch, LevelsAloneAndTheTransformGiveTheOperatorsBytes) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const ormwell_test::HdrScene scene = ormwell_test::mergeBracketSet("OldHouse", 0.5);
  for (const LevelsAlone& c : kLevelsAlone) {
    SCOPED_TRACE(testing::Message() << c.name << " operator, light " << c.light);
    const auto operatorRun = [&] {
      XDllRun run(scene, 0.7f);
      run.params.light = c.light;
      run.params.lumoffset = 0.05f;
      run.params.gamma = 1.0f / 2.2f;
      // Chooses the operator as XDll does: T1 alone for the global one, T2 with T5 for the block
      // one.
      ToneTables::standard().attach(run.params, c.global, !c.global, !c.global);
      return run;
    };
    // Two equal runs: whole goes through XDll in one call, parts gets its levels first and its
    // bytes later.
    XDllRun whole = operatorRun(), parts = operatorRun();
    {
      CapturedStdout quiet;
      XDll(&whole.params, nullptr);
      quiet.finish();
    }
    ormwell_test::recordedProgress().clear();
    CapturedStdout capture;
    if (c.global)
      ormwell::globalHistogramLevels(parts.params);
    else
      ASSERT_EQ(ormwell::blockHistogramLevels(parts.params), 0);
    EXPECT_EQ(capture.finish(), "");
    EXPECT_TRUE(ormwell_test::recordedProgress().empty());
    EXPECT_TRUE(parts.outUntouched());
    // Levels are compared before the transform, so a difference in the operator shows up apart
    // from one in the bytes.
    EXPECT_EQ(std::memcmp(parts.lumout.data(), whole.lumout.data(), parts.pixels() * sizeof(float)), 0);

    // With the tables detached, the next XDll call only transforms the levels already in
    // parts.lumout.
    ToneTables::standard().attach(parts.params, false, false, false);
    CapturedStdout transform;
    XDll(&parts.params, nullptr);
    transform.finish();
    EXPECT_EQ(parts.out, whole.out);
  }
}

}  // namespace
