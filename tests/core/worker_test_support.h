#pragma once
// Engine workers on projects written into a temporary folder, the minimal concrete workers the
// frame needs, and a receiver that collects their signals on the test's thread.
#include "command_gate.h"
#include "one_shot_worker.h"
#include "queued_worker.h"

#include <QTemporaryDir>

#include <functional>

namespace worker_testing {

// The queued connections of the engine client need an event loop on the test's thread.
void ensureApplication();
// Runs the event loop until `done` holds; false when it still does not after `limitMs` (lengthened
// in sanitizer builds).
bool runUntil(const std::function<bool()>& done, int limitMs = 30000);

// A configuration file naming a project, both written into a temporary folder.
class ProjectFiles {
 public:
  // Writes `name`.cfg and, unless `project` is null, `name`.pipeline with that text.
  QString write(const QString& name, const char* project);
  QString path(const QString& file) const { return dir_.filePath(file); }

 private:
  QTemporaryDir dir_;
};

// The project of the test workers: two entities shared with the client and a job between them.
extern const char* const kWorkerProject;
// The client's project: the two entities the workers share.
extern const char* const kClientProject;

// The engine client's side: an instance of its own whose entities the workers share.
class ClientInstance {
 public:
  explicit ClientInstance(const QString& configFile);
  ~ClientInstance();
  Zal::CImageEntity* entity(const QString& name) const;
  QList<Zal::CImageEntity*> entities() const;

 private:
  Zal::CBase* base_;
};

struct FinishedReply {
  int code;
  QString message;
  int requestId;
};
struct LogReply {
  QString message;
  int level;
  int code;
  int requestId;
};

// Receives a worker's signals the way the engine client does: queued, on this thread.
class Replies : public QObject {
 public:
  void listen(Zal::CEngineWorker* worker);
  // Runs the event loop until `count` finished signals have arrived (false after 30 s, longer in
  // sanitizer builds).
  bool waitForFinished(int count);
  // Delivers the replies already sent.
  void deliver();
  QList<FinishedReply> finished;
  QList<LogReply> logs;
  QStringList logTexts() const;
};

// A one-shot worker whose job executes one object of its project.
class TestJobWorker final : public Zal::COneShotWorker {
 public:
  TestJobWorker(Zal::SWorkerProfile profile, QString jobObject, QObject* parent = nullptr);
  ~TestJobWorker() override;
  bool setJobInfo(const QList<Zal::CImageEntity*>& clientEntities, int requestId);
  using CEngineWorker::base;
  using CEngineWorker::setImportingThumbnail;

 protected:
  int executeJob(QString* message) override;

 private:
  const QString jobObject_;
};

// A queued worker whose commands pass the test's gate, may log a stage message, then execute the
// project's job and answer with its result.
class TestQueuedWorker final : public Zal::CQueuedWorker {
 public:
  // A command with this value logs kStageText with code EPS_PROCESSING before its job runs.
  static constexpr int kLogsStage = 1234;
  static constexpr const char* kStageText = "stage of the command";

  TestQueuedWorker(Zal::SWorkerProfile profile, CommandGate& gate, QObject* parent = nullptr);
  ~TestQueuedWorker() override;
  bool setTestInfo(const QList<Zal::CImageEntity*>& clientEntities);
  using CEngineWorker::base;
  // Called first thing in the destructor.
  std::function<void()> onDestroying;

 protected:
  void executeCommand(const SPipelineCommand& command) override;

 private:
  CommandGate& gate_;
};

}  // namespace worker_testing
