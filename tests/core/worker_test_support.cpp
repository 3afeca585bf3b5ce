/*
 * Supplies the client side and the two small workers that the worker tests run against each other.
 * ProjectFiles writes a configuration and its project, ClientInstance loads them, and its entities
 * go to a worker through setJobInfo or setTestInfo, which set up the engine. Answers return as
 * queued signals, so Replies sees them only while runUntil or deliver processes events on its
 * thread. The application object must therefore exist first, and listen must be called before the
 * signals of interest are emitted.
 */
#include "worker_test_support.h"

#include "dummy_shell_system.h"
#include "support/wait_limits.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace worker_testing {

// QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are static
// like the application itself. Later calls find it already built and do nothing.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "worker_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// The name "job" gives job.cfg with PipelineFile=job.pipeline. With a null project that entry is
// still written, but this call creates no such file. The QFile destructors flush and close both
// files before the caller can use the returned path.
QString ProjectFiles::write(const QString& name, const char* project) {
  QFile config(path(name + ".cfg"));
  config.open(QIODevice::WriteOnly);
  config.write(QStringLiteral("[Project]\nPipelineFile=%1.pipeline\n").arg(name).toUtf8());
  if (project) {
    QFile pipeline(path(name + ".pipeline"));
    pipeline.open(QIODevice::WriteOnly);
    pipeline.write(project);
  }
  return path(name + ".cfg");
}

// The names are relied on elsewhere: TestQueuedWorker executes "Job", and ClientInstance::entities
// looks up both entities.
const char* const kWorkerProject =
    "entity InputImageEntity\n"
    "entity OutputImageEntity\n"
    "object Job CImageScaler in=InputImageEntity out=OutputImageEntity\n";

const char* const kClientProject =
    "entity InputImageEntity\n"
    "entity OutputImageEntity\n";

ClientInstance::ClientInstance(const QString& configFile)
    : base_(Zal_CreateBase(configFile, QVariantMap(), QStringLiteral("Zal.dmp"))) {
  base_->getLog()->enableDefaultOutput(false);
  base_->getObjectManager()->loadProject(base_->getConfigValue("Project", "PipelineFile", QVariant()).toString(), 0);
}

ClientInstance::~ClientInstance() { Zal_ReleaseBase(base_); }

// The cast gives null when the named object is not an image entity.
Zal::CImageEntity* ClientInstance::entity(const QString& name) const {
  return dynamic_cast<Zal::CImageEntity*>(base_->getObjectManager()->getObject(name, 0));
}

QList<Zal::CImageEntity*> ClientInstance::entities() const {
  return {entity("InputImageEntity"), entity("OutputImageEntity")};
}

// Passing this as the context makes the lambdas run on the thread of Replies, so the lists need no
// lock, and ends the connections with it. Listening twice to one worker would record each signal
// twice.
void Replies::listen(Zal::CEngineWorker* worker) {
  connect(
      worker, &Zal::CEngineWorker::finished, this,
      [this](int code, const QString& message, int requestId) { finished.append({code, message, requestId}); },
      Qt::QueuedConnection);
  connect(
      worker, &Zal::CEngineWorker::log, this,
      [this](const QString& message, int level, int code, int requestId) {
        logs.append({message, level, code, requestId});
      },
      Qt::QueuedConnection);
}

bool runUntil(const std::function<bool()>& done, int limitMs) {
  // The timer also wakes the loop: WaitForMoreEvents blocks until something arrives, and without
  // the timeout a silent worker would block it for good. A condition that already holds returns at
  // once, with no event processed.
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(tarnwick::testing::waitLimitMs(limitMs));
  while (!done() && guard.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

// The count covers the whole list: after one collected reply, waiting for the next one takes 2,
// unless the test clears the list.
bool Replies::waitForFinished(int count) {
  return runUntil([&] { return finished.size() >= count; });
}

void Replies::deliver() { QCoreApplication::processEvents(); }

QStringList Replies::logTexts() const {
  QStringList texts;
  for (const LogReply& reply : logs) texts << reply.message;
  return texts;
}

TestJobWorker::TestJobWorker(Zal::SWorkerProfile profile, QString jobObject, QObject* parent)
    : COneShotWorker(std::move(profile), parent), jobObject_(std::move(jobObject)) {}

// Called in the most derived class, while jobObject_ and the executeJob override still exist; in a
// base destructor both would already be gone.
TestJobWorker::~TestJobWorker() { tearDown(); }

bool TestJobWorker::setJobInfo(const QList<Zal::CImageEntity*>& clientEntities, int requestId) {
  setUpEngine(clientEntities);
  setRequestId(requestId);
  return true;
}

int TestJobWorker::executeJob(QString* message) { return executeObject(jobObject_, message); }

TestQueuedWorker::TestQueuedWorker(Zal::SWorkerProfile profile, CommandGate& gate, QObject* parent)
    : CQueuedWorker(std::move(profile), parent), gate_(gate) {}

TestQueuedWorker::~TestQueuedWorker() {
  // The hook comes before tearDown, so a test can still act while the worker is intact. The gate
  // is held by reference and must outlive the worker.
  if (onDestroying) onDestroying();
  tearDown();
}

bool TestQueuedWorker::setTestInfo(const QList<Zal::CImageEntity*>& clientEntities) {
  setUpEngine(clientEntities);
  return true;
}

void TestQueuedWorker::executeCommand(const SPipelineCommand& command) {
  // Neither the stage message nor the job starts until pass returns. Each command then emits
  // finished once, whatever code its job gives, which is what waitForFinished counts.
  gate_.pass(command, requestId());
  if (command.param.value == kLogsStage) base()->getLog()->logMessage(kStageText, Zal::LML_Information, EPS_PROCESSING, {});
  QString message;
  const int code = executeObject("Job", &message);
  emit finished(code, message, requestId());
}

}  // namespace worker_testing
