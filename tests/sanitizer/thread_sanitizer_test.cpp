// The thread sanitizer, with the suppressions and settings the test run uses, must still report
// races in the code of ours that libraries' threads run, and stay silent on the project's hand-overs.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <ostream>

namespace {

// The sanitizer's exit code of a process that reported something.
constexpr int kReportedExitCode = 66;

struct Planted {
  const char* mode;
  const char* racingFunction;  // a function of the race the report must name; null when none is expected
};

void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.mode; }

class PlantedRaceTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedRaceTest, ReportedExactlyWhenPlanted) {
  const Planted& c = GetParam();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TSAN_OPTIONS", environment.value("TSAN_OPTIONS") +
                                         " suppressions=" TARNWICK_TSAN_SUPPRESSIONS
                                         " ignore_noninstrumented_modules=1 exitcode=66");
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(TARNWICK_PLANTED_RACES, {c.mode});
  ASSERT_TRUE(child.waitForFinished(120000)) << c.mode;
  const QString report = QString::fromLocal8Bit(child.readAllStandardError());
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << report.toStdString();
  if (!c.racingFunction) {
    EXPECT_EQ(child.exitCode(), 0) << report.toStdString();
    EXPECT_FALSE(report.contains("ThreadSanitizer")) << report.toStdString();
    return;
  }
  EXPECT_EQ(child.exitCode(), kReportedExitCode) << report.toStdString();
  EXPECT_TRUE(report.contains("WARNING: ThreadSanitizer: data race")) << report.toStdString();
  EXPECT_TRUE(report.contains(c.racingFunction)) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, PlantedRaceTest,
                         ::testing::Values(Planted{"qthread-run", "raceInQThreadRun"},
                                           Planted{"parallel-loop-body", "raceInParallelLoopBody"},
                                           Planted{"handed-over-loop", nullptr},
                                           Planted{"tbb-loop-body", "raceInTbbLoopBody"},
                                           Planted{"handed-over-strips", nullptr}),
                         [](const auto& info) {
                           std::string name = info.param.mode;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
