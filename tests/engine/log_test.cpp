// The log: listeners on the thread that logs, logging from other threads during a run.
#include "engine_test_support.h"

#include "support/capture_stdout.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace zal_testing;

// One probe, whose run logs "ran Probe" with code 7.
const char* const kProject = "entity A\nobject Probe CProbe out=A Paint=0\n";

TEST(EngineLog, ListenerIsCalledOnTheThreadThatExecutes) {
  TestInstance instance(kProject);
  LogCollector log;
  instance.engine().getLog()->addListener(&log);
  std::thread::id workerId;
  std::thread worker([&] {
    // Written on the worker and read here only after join, which puts the write before the
    // comparisons.
    workerId = std::this_thread::get_id();
    instance.node("Probe").executeFrom(true);
  });
  worker.join();
  const auto messages = log.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "ran Probe");
  EXPECT_EQ(messages[0].code, 7);
  EXPECT_EQ(messages[0].thread, workerId);
  EXPECT_NE(messages[0].thread, std::this_thread::get_id());
  EXPECT_EQ(instance.probe("Probe").lastThread(), workerId);
  // The collector is destroyed before the instance, so it is taken off the log first and no
  // pointer to it stays behind.
  instance.engine().getLog()->removeListener(&log);
}

TEST(EngineLog, AnotherThreadLogsWhileARunIsUnderWay) {
  TestInstance instance(kProject);
  LogCollector log;
  Zal::CLog* engineLog = instance.engine().getLog();
  engineLog->addListener(&log);
  // The gate keeps the probe inside its run until release, so the message below is certain to be
  // logged during the run and not before or after it. The expected order also needs the probe to
  // have logged before waitUntilRunning returns.
  RunGate gate(instance.probe("Probe"));
  std::thread worker([&] { instance.node("Probe").executeFrom(true); });
  gate.waitUntilRunning();
  engineLog->logMessage("from the GUI thread", Zal::LML_Information, 0, "");
  gate.release();
  worker.join();
  const auto messages = log.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "ran Probe");
  EXPECT_NE(messages[0].thread, std::this_thread::get_id());
  EXPECT_EQ(messages[1].text, "from the GUI thread");
  EXPECT_EQ(messages[1].thread, std::this_thread::get_id());
  engineLog->removeListener(&log);
}

TEST(EngineLog, ManyMessagesFromTwoThreadsAllArrive) {
  TestInstance instance(kProject);
  LogCollector log;
  Zal::CLog* engineLog = instance.engine().getLog();
  engineLog->addListener(&log);
  constexpr int kCount = 300;
  std::thread worker([&] {
    for (int k = 0; k < kCount; ++k) instance.node("Probe").executeFrom(true);
  });
  // Both threads log at once, so the order is open and only the total is checked, after the join:
  // 300 runs with one message each and 300 direct messages make 600.
  for (int k = 0; k < kCount; ++k) engineLog->logMessage(QString::number(k), Zal::LML_Error, 3, "");
  worker.join();
  EXPECT_EQ(log.messages().size(), 2u * kCount);
  engineLog->removeListener(&log);
}

TEST(EngineLog, RemovedAndDuplicateListeners) {
  TestInstance instance(kProject);
  LogCollector log;
  Zal::CLog* engineLog = instance.engine().getLog();
  engineLog->addListener(&log);
  // Adding a listener twice must not deliver twice, null must be ignored, and a single removal
  // must end the delivery: "once" arrives one time and "gone" never.
  engineLog->addListener(&log);
  engineLog->addListener(nullptr);
  engineLog->logMessage("once", Zal::LML_Information, 0, "");
  engineLog->removeListener(&log);
  engineLog->logMessage("gone", Zal::LML_Information, 0, "");
  EXPECT_EQ(log.texts(), QStringList{"once"});
}

TEST(EngineLog, DefaultOutputPrintsUnlessSwitchedOff) {
  TestInstance instance(kProject);
  Zal::CLog* engineLog = instance.engine().getLog();
  tarnwick::testing::CapturedStdout captured;
  // The capture starts before the output is switched on, and the whole captured text is compared,
  // so a printed "hidden" would fail the test too.
  engineLog->enableDefaultOutput(true);
  engineLog->logMessage("shown", Zal::LML_Error, 4, "");
  engineLog->enableDefaultOutput(false);
  engineLog->logMessage("hidden", Zal::LML_Information, 0, "");
  EXPECT_EQ(captured.finish(), "Zal error (4): shown\n");
}

}  // namespace
