/*
 * Runs a bare job worker, on a hand-made profile and small projects written to disk, through
 * setJobInfo, start and finished. setJobInfo already builds the worker's instance and shares the
 * client's entities into it; start then runs the job, and finished answers with code, message and
 * request id. Replies collects answers and log messages, which the tests read after
 * waitForFinished or deliver. The client's entities come from a project of their own, so a test
 * can leave things out of the worker's project without touching them.
 */
#include "worker_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

namespace {

using namespace worker_testing;
using Zal::ELogForwarding;
using Zal::EWorkerKind;
using Zal::SWorkerProfile;

SWorkerProfile testProfile(const QString& config, ELogForwarding forwarding = ELogForwarding::Coded,
                           bool clears = false) {
  return {config, {"InputImageEntity", "OutputImageEntity"}, forwarding, clears};
}

class EngineWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }

  ProjectFiles files_;
  // files_ must stay declared above this member: members are built in declaration order, and this
  // initializer already writes the client's project through files_.
  ClientInstance client_{files_.write("client", kClientProject)};
  Replies replies_;
};

TEST_F(EngineWorkerTest, OneShotRunAnswersWithTheSetUpRequestIdAndMayBeDeletedFromItsHandler) {
  QPointer<TestJobWorker> worker = new TestJobWorker(testProfile(files_.write("worker", kWorkerProject)), "Job");
  replies_.listen(worker);
  // The engine client deletes a one-shot worker in its handler of the worker's finished.
  QObject::connect(worker.data(), &Zal::CEngineWorker::finished, &replies_, [&] { delete worker.data(); },
                   Qt::QueuedConnection);
  ASSERT_TRUE(worker->setJobInfo(client_.entities(), 42));
  worker->start();
  ASSERT_TRUE(replies_.waitForFinished(1));
  EXPECT_EQ(replies_.finished[0].code, 0) << replies_.finished[0].message.toStdString();
  EXPECT_EQ(replies_.finished[0].requestId, 42);
  // The queued delete may still be waiting when waitForFinished returns, so the test goes on until
  // the QPointer turns null, which happens when the worker is destroyed.
  EXPECT_TRUE(runUntil([&] { return worker.isNull(); }));
}

// Which engine log messages each kind of worker passes on: a coded one and one with code 0, at a
// request id, while importing a thumbnail or not.
struct ForwardingCase {
  EWorkerKind kind;
  int requestId;
  bool thumbnail;
  bool forwardsCoded;
  bool forwardsUncoded;
};

TEST_F(EngineWorkerTest, LogForwardingFollowsTheWorkersRule) {
  const QString config = files_.write("worker", kWorkerProject);
  const ForwardingCase cases[] = {
      {EWorkerKind::PostProcess, 5, false, true, false},
      {EWorkerKind::EffectPreview, 5, false, true, false},
      {EWorkerKind::ToneMapping, 5, false, true, false},
      {EWorkerKind::ImageEnhancement, 5, false, true, false},
      {EWorkerKind::Import, 5, false, true, false},
      {EWorkerKind::Import, 5, true, false, false},
      {EWorkerKind::EffectIcon, 999, false, true, false},
      {EWorkerKind::EffectIcon, 1000, false, false, false},
      {EWorkerKind::Save, 5, false, true, true},
  };
  for (const ForwardingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", request " << c.requestId << ", thumbnail "
                                    << c.thumbnail);
    Replies replies;
    // Only the forwarding rule comes from the profile of the kind; the project and the entity
    // names stay the test's own, so one small project serves each row and no job has to run.
    TestJobWorker worker(testProfile(config, Zal::workerProfile(c.kind).logForwarding), "Job");
    replies.listen(&worker);
    worker.setJobInfo(client_.entities(), c.requestId);
    // The request id and this flag are set before anything is logged because the rule depends on
    // them: EffectIcon passes the coded message at id 999 and drops it at 1000.
    worker.setImportingThumbnail(c.thumbnail);
    worker.base()->getLog()->logMessage("coded", Zal::LML_Information, EPS_TONE_MAPPING, "dropped text");
    worker.base()->getLog()->logMessage("uncoded", Zal::LML_Error, 0, QString());
    replies.deliver();
    QStringList expected;
    if (c.forwardsCoded) expected << "coded";
    if (c.forwardsUncoded) expected << "uncoded";
    EXPECT_EQ(replies.logTexts(), expected);
    // A failed EXPECT_EQ does not end the test, so the list is checked for being empty before its
    // first entry is read.
    if (c.forwardsCoded && !replies.logs.isEmpty()) {
      EXPECT_EQ(replies.logs[0].level, Zal::LML_Information);
      EXPECT_EQ(replies.logs[0].code, EPS_TONE_MAPPING);
      EXPECT_EQ(replies.logs[0].requestId, c.requestId);
    }
  }
}

// Whatever the worker's project lacks, the worker answers with a failure naming the missing object
// and logs the same line.
struct MissingCase {
  const char* name;
  bool writeConfig;
  const char* project;  // null: no project file
  bool loadFails;
};

TEST_F(EngineWorkerTest, MissingConfigProjectOrObjectIsAnsweredNotCrashed) {
  const MissingCase cases[] = {
      {"noconfig", false, nullptr, true},
      {"noproject", true, nullptr, true},
      {"brokenproject", true, "entity InputImageEntity\nobject Job CNoSuchClass in=InputImageEntity\n", true},
      {"nojob", true, kClientProject, false},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString config = c.writeConfig ? files_.write(c.name, c.project) : files_.path("nowhere.cfg");
    Replies replies;
    TestJobWorker worker(testProfile(config, ELogForwarding::Everything), "Job");
    replies.listen(&worker);
    // Set-up succeeds even without a project to load; the failure shows in the answer to the run,
    // as code -1.
    ASSERT_TRUE(worker.setJobInfo(client_.entities(), 3));
    worker.start();
    ASSERT_TRUE(replies.waitForFinished(1));
    const QString missing = QStringLiteral("object Job missing from %1").arg(config);
    EXPECT_EQ(replies.finished[0].code, -1);
    EXPECT_EQ(replies.finished[0].message, missing);
    EXPECT_EQ(replies.finished[0].requestId, 3);
    replies.deliver();
    EXPECT_TRUE(replies.logTexts().contains(missing));
    // Checked in both directions: nojob loads the client's project without an error and merely
    // finds no Job in it, so the load error must be absent there, while the other three rows must
    // log it.
    EXPECT_EQ(replies.logTexts().contains("Error in loading project file!"), c.loadFails);
  }
}

TEST_F(EngineWorkerTest, MissingSharedEntityIsLoggedAndTheJobStillRuns) {
  const QString config =
      files_.write("worker", "entity InputImageEntity\nobject Job CRotate in=InputImageEntity\n");
  TestJobWorker worker(testProfile(config, ELogForwarding::Everything), "Job");
  replies_.listen(&worker);
  worker.setJobInfo(client_.entities(), 1);
  worker.start();
  ASSERT_TRUE(replies_.waitForFinished(1));
  EXPECT_EQ(replies_.finished[0].code, 0);
  // The whole list is compared, so InputImageEntity, which this project does have, must not be
  // reported as missing.
  EXPECT_EQ(replies_.logTexts(), QStringList{QStringLiteral("object OutputImageEntity missing from %1").arg(config)});
}

TEST_F(EngineWorkerTest, SecondSetUpReleasesTheFirstInstanceBeforeBuildingTheNext) {
  const QString config = files_.write("worker", kWorkerProject);
  for (bool clears : {false, true}) {
    SCOPED_TRACE(clears ? "clearing" : "not clearing");
    Zal::CCallRecorder recorder;
    {
      // The inner block destroys the worker before the recorder is read, so that the release of
      // the second instance is recorded too.
      TestJobWorker worker(testProfile(config, ELogForwarding::Coded, clears), "Job");
      worker.setJobInfo(client_.entities(), 1);
      worker.setJobInfo(client_.entities(), 2);
    }
    const QStringList share = {"InputImageEntity.setShareImageEntity(InputImageEntity)",
                               "OutputImageEntity.setShareImageEntity(OutputImageEntity)"};
    // Release goes entity by entity: when clearing, each clearImages follows the
    // setShareImageEntity(null) of its own entity, not of both.
    QStringList release = {"InputImageEntity.setShareImageEntity(null)"};
    if (clears) release << "InputImageEntity.clearImages()";
    release << "OutputImageEntity.setShareImageEntity(null)";
    if (clears) release << "OutputImageEntity.clearImages()";
    // The second share must come after the whole first release. That makes 2 + 2 + 2 + 2 = 8 lines
    // without clearing and 2 + 4 + 2 + 4 = 12 with it.
    EXPECT_EQ(recorder.lines("worker.cfg"), share + release + share + release);
  }
}

}  // namespace
