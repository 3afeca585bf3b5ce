// What execute runs: the object and exactly what follows it in the graph, in order.
#include "engine_test_support.h"
#include "image_entity.h"
#include "support/test_images.h"

#include "zal/testing/call_recorder.h"
#include "support/photographs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace zal_testing;

// In -> P1 -> A -> P2 -> B --\
//   \-> Other -> C ----------+-> P3 -> D -> P5 (side: Side)
//                                      \-> P4 (side only)
const char* const kGraph =
    "entity In\n"
    "entity A\n"
    "entity B\n"
    "entity C\n"
    "entity D\n"
    "entity Side\n"
    "object P1 CProbe in=In out=A\n"
    "object P2 CProbe in=A out=B\n"
    "object Other CProbe in=In out=C\n"
    "object P3 CProbe in=B,C out=D\n"
    "object P4 CProbe side=D\n"
    "object P5 CProbe in=D side=Side\n";

QStringList runOrder(const Zal::CCallRecorder& recorder) {
  QStringList names;
  for (const Zal::SRecordedCall& call : recorder.calls())
    if (call.method == "run") names << call.object;
  return names;
}

TEST(GraphRun, ExecuteRunsTheObjectAndExactlyWhatFollowsIt) {
  struct Case {
    const char* start;
    bool follow;
    QStringList expected;
  };
  const Case cases[] = {
      {"P1", true, {"P1", "P2", "P3", "P5"}},
      {"P2", true, {"P2", "P3", "P5"}},
      {"Other", true, {"Other", "P3", "P5"}},
      {"P3", true, {"P3", "P5"}},
      {"P4", true, {"P4"}},  // reached only when executed itself
      {"P5", true, {"P5"}},
      {"P2", false, {"P2"}},
      {"In", true, {"P1", "P2", "Other", "P3", "P5"}},  // an entity runs its readers
      {"A", true, {"P2", "P3", "P5"}},
      {"Side", true, {}},  // side inputs do not pull their readers in
      {"In", false, {}},
  };
  TestInstance instance(kGraph);
  ASSERT_EQ(instance.loadResult(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.follow ? " following" : " alone"));
    Zal::CCallRecorder recorder;
    EXPECT_EQ(instance.node(c.start).object().execute(c.follow), 0);
    EXPECT_EQ(runOrder(recorder), c.expected);
  }
}

TEST(GraphRun, SettersAndEnablingRunNothing) {
  TestInstance instance("entity In\nentity Out\nobject Tone CAlgorithmToneMapping in=In out=Out\n");
  Zal::CCallRecorder recorder;
  auto* tone = dynamic_cast<Zal::CAlgorithmToneMapping*>(instance.engine().objects().getObject("Tone", 0));
  ASSERT_NE(tone, nullptr);
  tone->setEnabled(false);
  tone->setTMOType(Zal::TMO_Enhancer);
  tone->setLTEStrengthValue(80);
  tone->setEnabled(true);
  EXPECT_TRUE(runOrder(recorder).isEmpty());
}

TEST(GraphRun, ImagesFlowThroughTheGraphAndADisabledObjectHandsItsInputOn) {
  TestInstance instance(
      "entity A\nentity B\nentity C\n"
      "object Painter CProbe out=A Paint=40\n"
      "object Middle CProbe in=A out=B Paint=90\n"
      "object Last CProbe in=B out=C\n");
  instance.node("Middle").enable(false);
  LogCollector log;
  instance.engine().getLog()->addListener(&log);
  ASSERT_EQ(instance.node("Painter").executeFrom(true), 0);
  EXPECT_EQ(uniformValue(instance.entity("C").getQImage(0)), 40);
  EXPECT_EQ(log.texts(), (QStringList{"ran Painter", "ran Last"}));  // Middle did not process
  instance.node("Middle").enable(true);
  ASSERT_EQ(instance.node("Painter").executeFrom(true), 0);
  EXPECT_EQ(uniformValue(instance.entity("C").getQImage(0)), 90);
  instance.engine().getLog()->removeListener(&log);
}

TEST(GraphRun, AFailureStopsTheRunAndIsReportedByTheObjectTheRunStartedAt) {
  TestInstance instance(kGraph);
  ASSERT_EQ(instance.node("P2").applySetting("Fail", "true").code, 0);
  LogCollector log;
  instance.engine().getLog()->addListener(&log);
  Zal::CCallRecorder recorder;
  Zal::CBaseObject& start = instance.node("P1").object();
  EXPECT_EQ(start.execute(true), -5);
  EXPECT_EQ(runOrder(recorder), (QStringList{"P1", "P2"}));
  QString message;
  EXPECT_EQ(start.getLastError(&message), -5);
  EXPECT_EQ(message, "P2: probe failed");
  EXPECT_EQ(instance.node("P2").object().getLastError(&message), -5);
  EXPECT_EQ(message, "probe failed");
  EXPECT_EQ(instance.node("P3").object().getLastError(nullptr), 0);
  const auto messages = log.messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "P2: probe failed");
  EXPECT_EQ(messages.back().level, Zal::LML_Error);
  // Succeeding again clears the error.
  instance.node("P2").applySetting("Fail", "false");
  EXPECT_EQ(start.execute(true), 0);
  EXPECT_EQ(start.getLastError(&message), 0);
  EXPECT_TRUE(message.isEmpty());
  instance.engine().getLog()->removeListener(&log);
}

TEST(GraphRun, CancellingTheImporterEndsTheRunBeforeItsNextObjectAndOnlyThatRun) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  TestInstance instance(
      "entity A\nentity B\n"
      "object Importer CImageImporter out=A\n"
      "object First CProbe in=A out=B\n"
      "object Second CProbe in=B\n");
  auto* importer = dynamic_cast<Zal::CImageImporter*>(instance.engine().objects().getObject("Importer", 0));
  ASSERT_NE(importer, nullptr);
  importer->setSourceImagePath(QString::fromStdString(tarnwick::testing::testdataPath("brackets/Flowers/Flowers2.jpg")));
  instance.probe("First").duringRun = [importer] { std::thread([importer] { importer->cancelImporter(); }).join(); };
  Zal::CCallRecorder recorder;
  QString message;
  EXPECT_LT(importer->execute(true), 0);
  EXPECT_LT(importer->getLastError(&message), 0);
  EXPECT_EQ(message, "Importer: cancelled");
  EXPECT_EQ(runOrder(recorder), (QStringList{"Importer", "First"}));
  instance.probe("First").duringRun = nullptr;
  recorder.clear();
  EXPECT_EQ(importer->execute(true), 0);
  EXPECT_EQ(runOrder(recorder), (QStringList{"Importer", "First", "Second"}));
}

TEST(GraphRun, ClosingTheProjectWaitsForTheRunUnderWay) {
  TestInstance instance("entity A\nobject Slow CProbe out=A Paint=1\n");
  RunGate gate(instance.probe("Slow"));
  std::thread worker([&] { instance.node("Slow").executeFrom(true); });
  gate.waitUntilRunning();
  std::thread closer([&] { instance.engine().objects().closeProject(); });
  // The object must still exist while its run goes on.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(instance.engine().objects().getObject("Slow", 0), nullptr);
  gate.release();
  worker.join();
  closer.join();
  EXPECT_EQ(instance.engine().objects().getObject("Slow", 0), nullptr);
}

}  // namespace
