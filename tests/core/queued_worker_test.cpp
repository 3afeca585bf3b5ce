/*
 * Runs a test worker against a command gate to check how posted commands are queued, parked,
 * answered and stopped. A test posts commands, waits until one is held at the gate, acts while the
 * worker is busy, then opens the gate and reads the executed commands, events and replies. A
 * command whose flag after the request id is true is parked while another runs, and a newer one
 * takes its place; with false it is queued.
 */
#include "worker_test_support.h"

#include "support/wait_limits.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace worker_testing;
using Zal::ELogForwarding;

class QueuedWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  void TearDown() override { gate_.open(); }

  // The worker is returned unstarted, so a test can queue commands before the thread takes the
  // first. Replies are connected here, ahead of any command.
  std::unique_ptr<TestQueuedWorker> makeWorker(ELogForwarding forwarding = ELogForwarding::Coded) {
    auto worker = std::make_unique<TestQueuedWorker>(
        Zal::SWorkerProfile{config_, {"InputImageEntity", "OutputImageEntity"}, forwarding, true}, gate_);
    replies_.listen(worker.get());
    worker->setTestInfo(client_.entities());
    return worker;
  }

  // Members are initialised in the order of declaration, so files_ must stay ahead of client_ and
  // config_, which write their projects through it.
  ProjectFiles files_;
  ClientInstance client_{files_.write("client", kClientProject)};
  QString config_ = files_.write("worker", kWorkerProject);
  CommandGate gate_;
  Replies replies_;
};

TEST_F(QueuedWorkerTest, PostingOperationsBuildTheirCommands) {
  auto worker = makeWorker();
  const QVector<QPoint> curve = {QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)};
  const QVector<double> crop = {0.1, 0.2, 0.7, 0.6, 800, 600};
  // Posted before the thread starts, so every one is queued.
  EXPECT_TRUE(worker->pipeline(EPA_BLEND, 30, 1, true, true));
  EXPECT_TRUE(worker->pipeline(EPA_TEMP_TINT, QVector<int>{6500, 120}, 2, false));
  EXPECT_TRUE(worker->pipeline(EPA_CURVE, curve, 3, false));
  EXPECT_TRUE(worker->pipeline(EPA_CROP, crop, 4, true));
  EXPECT_TRUE(worker->getPreview(800, 600, 10, 20, 400, 300, 1600, 1200, 0.5, 2.0, 270, 5, false));
  // The on or off state travels in the quiet flag and the command to switch in the value, as the
  // last expected entry shows.
  EXPECT_TRUE(worker->postEnable(EPA_CONTRAST, true, 6));
  worker->start();
  gate_.open();
  ASSERT_TRUE(replies_.waitForFinished(6));

  QList<SPipelineCommand> expected;
  expected << makeCommand(EPA_BLEND, 1, true, 30);
  expected.last().param.quiet = true;
  expected << makeCommand(EPA_TEMP_TINT, 2, false);
  expected.last().param.ints = {6500, 120};
  expected << makeCommand(EPA_CURVE, 3, false);
  expected.last().param.points = curve;
  expected << makeCommand(EPA_CROP, 4, true);
  expected.last().param.doubles = crop;
  expected << makeCommand(EPA_GET_PREVIEW, 5, false);
  // The ints repeat the command id before the rotation; the ten doubles keep the order of
  // getPreview's arguments.
  expected.last().param.ints = {EPA_GET_PREVIEW, 270};
  expected.last().param.doubles = {800, 600, 10, 20, 400, 300, 1600, 1200, 0.5, 2.0};
  expected << makeCommand(EPA_ENABLE, 6, false, EPA_CONTRAST);
  expected.last().param.quiet = true;
  const QList<ExecutedCommand> executed = gate_.executed();
  // The loop indexes both lists, so unequal sizes must end the test here.
  ASSERT_EQ(executed.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(executed[i].command, expected[i]) << "command " << i;
    EXPECT_EQ(replies_.finished[i].requestId, expected[i].requestId);
    EXPECT_EQ(replies_.finished[i].code, 0);
  }
}

TEST_F(QueuedWorkerTest, ParkedCommandsAreNotedInTheWorkersOwnEngineLog) {
  // Forwarding every message shows the notes, which carry code 0.
  auto worker = makeWorker(ELogForwarding::Everything);
  worker->start();
  ASSERT_TRUE(worker->pipeline(EPA_SATURATION, 10, 1, true));
  // Until the first command is known to be running, the next one could be queued normally and
  // return true.
  gate_.waitStarted();
  EXPECT_FALSE(worker->pipeline(EPA_EXPOSURE, 5, 7, true));
  EXPECT_FALSE(worker->getPreview(800, 600, 0, 0, 800, 600, 800, 600, 1, 1, 0, 8, true));
  gate_.open();
  ASSERT_TRUE(replies_.waitForFinished(2));
  // The first note names exposure by 12, not by its request id 7. Exposure gets no answer, which
  // is why two finished replies are awaited for three posts.
  EXPECT_EQ(replies_.logTexts(), (QStringList{"thread is working, ignore Pipeline command: 12",
                                              "thread is working, ignore GetPreview command: 8"}));
  for (const LogReply& note : replies_.logs) {
    EXPECT_EQ(note.level, Zal::LML_Information);
    EXPECT_EQ(note.code, 0);
  }
  // Only the newer parked command ran, with its own request id.
  EXPECT_EQ(replies_.finished[1].requestId, 8);
  EXPECT_EQ(gate_.executedPids(), (QList<int>{EPA_SATURATION, EPA_GET_PREVIEW}));
}

TEST_F(QueuedWorkerTest, LogOfACommandCarriesItsRequestIdAndOtherMessagesMinusOne) {
  auto worker = makeWorker();
  worker->start();
  gate_.open();
  // Logged from the test's thread before a command is posted, so no request is current and the id
  // is -1.
  worker->base()->getLog()->logMessage("outside commands", Zal::LML_Information, EPS_PROCESSING, QString());
  ASSERT_TRUE(worker->pipeline(EPA_BRIGHTNESS, TestQueuedWorker::kLogsStage, 17, false));
  ASSERT_TRUE(replies_.waitForFinished(1));
  ASSERT_EQ(replies_.logs.size(), 2);
  EXPECT_EQ(replies_.logs[0].requestId, -1);
  EXPECT_EQ(replies_.logs[1].message, TestQueuedWorker::kStageText);
  EXPECT_EQ(replies_.logs[1].code, EPS_PROCESSING);
  EXPECT_EQ(replies_.logs[1].requestId, 17);
}

TEST_F(QueuedWorkerTest, DeletingDuringACommandLetsItFinishOnALiveInstance) {
  auto worker = makeWorker();
  worker->start();
  ASSERT_TRUE(worker->pipeline(EPA_NOISE_STRENGTH, 20, 1, false));
  gate_.waitStarted();
  EXPECT_FALSE(worker->pipeline(EPA_NOISE_STRENGTH, 25, 2, true));
  // The command is still held when the deletion starts; the deletion must wait for it.
  worker->onDestroying = [this] {
    gate_.note("deleting");
    gate_.open();
  };
  worker.reset();
  gate_.note("deleted");
  const QStringList events = gate_.events();
  EXPECT_LT(events.indexOf("deleting"), events.indexOf(QStringLiteral("end %1").arg(EPA_NOISE_STRENGTH)));
  // lastIndexOf also covers the parked second command, should it have run: its end too must come
  // before the deletion returns.
  EXPECT_LT(events.lastIndexOf(QStringLiteral("end %1").arg(EPA_NOISE_STRENGTH)), events.indexOf("deleted"));
  replies_.deliver();
  // Every command that ran executed its engine job on the worker's instance before it went.
  ASSERT_FALSE(replies_.finished.isEmpty());
  for (const FinishedReply& reply : replies_.finished) EXPECT_EQ(reply.code, 0) << reply.message.toStdString();
}

// A stop request returns at once, also while a command runs; the thread ends after that command,
// and what was queued or parked behind it never executes.
TEST_F(QueuedWorkerTest, AStopRequestDoesNotWaitAndEndsTheThreadAfterTheCommandUnderWay) {
  const struct {
    const char* name;
    bool busy;
  } cases[] = {{"while a command runs", true}, {"while the worker sleeps", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a gate of its own, so events of one do not show up in the other. It is
    // declared before the worker and so outlives it.
    CommandGate gate;
    auto worker = std::make_unique<TestQueuedWorker>(
        Zal::SWorkerProfile{config_, {"InputImageEntity", "OutputImageEntity"}, ELogForwarding::Coded, true}, gate);
    worker->setTestInfo(client_.entities());
    worker->start();
    if (c.busy) {
      ASSERT_TRUE(worker->pipeline(EPA_SATURATION, 10, 1, false));
      gate.waitStarted();
      // One command is parked and one queued, so both kinds of waiting are shown to be dropped.
      EXPECT_FALSE(worker->pipeline(EPA_EXPOSURE, 5, 2, true));
      EXPECT_TRUE(worker->pipeline(EPA_CONTRAST, 5, 3, false));
    }
    // The gate is still shut here. A stop that waited for the command would not return, as the
    // gate opens two lines further on.
    worker->requestStop();
    gate.note("stop requested");
    gate.open();
    EXPECT_TRUE(worker->wait(tarnwick::testing::waitLimitMs(30000)));
    EXPECT_EQ(gate.executedPids(), c.busy ? QList<int>{EPA_SATURATION} : QList<int>{});
    if (c.busy)
      EXPECT_LT(gate.events().indexOf("stop requested"), gate.events().indexOf(QStringLiteral("end %1").arg(EPA_SATURATION)));
  }
}

}  // namespace
