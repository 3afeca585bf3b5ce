// The thread sanitizer, with the suppressions and settings the test run uses, must still report
// races in the code of ours that libraries' threads run, and stay silent on the project's hand-overs.
#include "planted_child.h"

#include <gtest/gtest.h>

namespace {

using namespace sanitizer_testing;

// The sanitizer's exit code of a process that reported something.
constexpr int kReportedExitCode = 66;

class PlantedRaceTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedRaceTest, ReportedExactlyWhenPlanted) {
  const Planted& c = GetParam();
  const ChildEnd end = runChild(TARNWICK_PLANTED_RACES, c.mode, "TSAN_OPTIONS",
                                "suppressions=" TARNWICK_TSAN_SUPPRESSIONS " ignore_noninstrumented_modules=1 exitcode=66");
  expectReported(end, "ThreadSanitizer", "WARNING: ThreadSanitizer: data race", kReportedExitCode, c.named);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlantedRaceTest,
                         ::testing::Values(Planted{"qthread-run", "raceInQThreadRun"},
                                           Planted{"parallel-loop-body", "raceInParallelLoopBody"},
                                           Planted{"handed-over-loop", nullptr},
                                           Planted{"tbb-loop-body", "raceInTbbLoopBody"},
                                           Planted{"handed-over-strips", nullptr}),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
