// The leak checker, with the suppressions the test run uses, must stay silent on what the libraries
// of a window keep to the end, and still report memory our own code leaks.
#include "planted_child.h"

#include <gtest/gtest.h>

namespace {

using namespace sanitizer_testing;

// The exit code asked of a process whose leak check finds something (the address sanitizer's own
// is 1, which a failing child may also return).
constexpr int kLeakExitCode = 23;

class PlantedLeakTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedLeakTest, ReportedExactlyWhenPlanted) {
  const Planted& c = GetParam();
  const ChildEnd end =
      runChild(TARNWICK_PLANTED_LEAKS, c.mode, "LSAN_OPTIONS", "suppressions=" TARNWICK_LSAN_SUPPRESSIONS " exitcode=23");
  expectReported(end, "LeakSanitizer", "ERROR: LeakSanitizer: detected memory leaks", kLeakExitCode, c.named);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlantedLeakTest,
                         ::testing::Values(Planted{"window", nullptr}, Planted{"object", "planted_leaks.cpp"},
                                           Planted{"qt-allocation", "planted_leaks.cpp"}),
                         [](const auto& info) { return testName(info.param); });

}  // namespace
