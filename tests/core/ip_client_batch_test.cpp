// The engine client's batch services on its real batch worker and the test photographs.
#include "client_workers_fixture.h"
#include "support/photographs.h"

#include "batch_description_writer.h"
#include "batch_thread.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

namespace {

using namespace client_testing;
using worker_testing::bracketPaths;

constexpr int kBatchRequest = 14;

class ClientBatchTest : public ClientWorkersTest {
 protected:
  void SetUp() override {
    TARNWICK_NEEDS_PHOTOGRAPHS();
    ClientWorkersTest::SetUp();
  }
  // Copies the exposures of the bracket sets into the input folder and describes a job over them.
  QString describeJob(const QStringList& sets) {
    for (const QString& set : sets)
      for (const QString& path : bracketPaths(set).split(';'))
        EXPECT_TRUE(QFile::copy(path, input_.filePath(QFileInfo(path).fileName())));
    Zal::SBatchChoices choices;
    choices.inputFolder = input_.path();
    choices.outputFolder = output_.path();
    choices.ltbStrength = 58;
    choices.ltbLocalLighting = 45;
    return Zal::writeBatchDescription(choices);
  }
  QStringList messages() const {
    QStringList texts;
    for (const SEmitted& e : signals_->of("updateBatchMsg")) {
      EXPECT_EQ(e.args.value(1).toInt(), kBatchRequest);
      texts << e.args.value(0).toString();
    }
    return texts;
  }
  bool workerGone() {
    return worker_testing::runUntil([&] { return client_->findChildren<Zal::CBatchThread*>().isEmpty(); },
                                    ClientSignals::kWaitLimitMs);
  }
  QStringList outputs() const { return QDir(output_.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir input_;
  QTemporaryDir output_;
};

TEST_F(ClientBatchTest, WritesOneMergedPicturePerGroupAndReportsEach) {
  client_->startBatch(describeJob({"Flowers", "OldHouse"}), kBatchRequest);
  EXPECT_TRUE(client_->isBatchRunning());
  ASSERT_TRUE(signals_->waitFor("updateBatchMsg", INT_MIN, 2));
  EXPECT_EQ(messages(), (QStringList{"0,2,0,0,1", "1,2,0,0,2"}));
  EXPECT_TRUE(workerGone());
  // The worker's end follows its last message, once it is gone.
  ASSERT_TRUE(signals_->waitFor("batchFinished", kBatchRequest));
  EXPECT_FALSE(client_->isBatchRunning());
  EXPECT_EQ(signals_->names().filter(QRegularExpression("^(updateBatchMsg|batchFinished)$")),
            QStringList({"updateBatchMsg", "updateBatchMsg", "batchFinished"}));
  EXPECT_EQ(outputs(), (QStringList{"Flowers1And2More.jpg", "OldHouse1And2More.jpg"}));
  const QSize size = QImageReader(bracketPaths("Flowers").split(';')[0]).size();
  for (const QString& name : outputs()) EXPECT_EQ(QImageReader(output_.filePath(name)).read().size(), size) << name.toStdString();
  // The worker's engine log reaches the client's pipeline information under the job's id.
  EXPECT_FALSE(signals_->of("pipelineInfo", kBatchRequest).isEmpty());
  EXPECT_EQ(messages().size(), 2);
}

TEST_F(ClientBatchTest, StopEndsTheJobAtTheNextCheckAndDropsTheWorker) {
  // Paused at once, the worker waits at its first check inside the first group; the stop wakes
  // it there.
  client_->startBatch(describeJob({"Flowers", "OldHouse", "Rovinia"}), kBatchRequest);
  client_->pauseBatch();
  client_->stopBatch();
  ASSERT_TRUE(signals_->waitFor("updateBatchMsg", INT_MIN));
  EXPECT_TRUE(workerGone());
  EXPECT_EQ(messages(), QStringList{"0,3,0,1,0"});
  EXPECT_EQ(outputs(), QStringList{});
  // Without a worker, pause and stop do nothing.
  client_->pauseBatch();
  client_->stopBatch();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages().size(), 1);
}

TEST_F(ClientBatchTest, ANewJobTakesThePlaceOfTheEarlierOne) {
  client_->startBatch(describeJob({"Flowers"}), kBatchRequest);
  client_->startBatch(QStringLiteral("<batch/>"), kBatchRequest + 1);
  // The earlier job runs to its end; its worker goes too, once its thread has ended.
  ASSERT_TRUE(signals_->waitFor("updateBatchMsg", INT_MIN));
  EXPECT_TRUE(workerGone());
  EXPECT_EQ(messages(), QStringList{"0,1,0,0,1"});
}

TEST_F(ClientBatchTest, AJobThatFindsNoSetStillReportsItsEnd) {
  client_->startBatch(describeJob({}), kBatchRequest);
  ASSERT_TRUE(signals_->waitFor("batchFinished", kBatchRequest));
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_FALSE(client_->isBatchRunning());
}

}  // namespace
