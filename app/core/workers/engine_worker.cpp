/*
 * Builds, wires and dismantles a worker's own engine instance and executes named objects in it.
 * Set-up drops the previous instance, loads the project and attaches the client's images, after
 * which jobs find their objects by name. Engine messages come in through the log listener and
 * leave as the log signal with the current request id. Tear-down joins the thread before the
 * instance goes, since a job uses the engine until then.
 */
#include "engine_worker.h"

#include "dummy_shell_system.h"
#include "engine_options.h"

#include <QDebug>

namespace Zal {

CEngineWorker::CEngineWorker(SWorkerProfile profile, QObject* parent) : QThread(parent), profile_(std::move(profile)) {}

CEngineWorker::~CEngineWorker() { tearDown(); }

void CEngineWorker::setUpEngine(const QList<CImageEntity*>& clientEntities) {
  releaseEngine();
  base_ = Zal_CreateBase(profile_.pipelineFile, engineOptions(), QStringLiteral("Zal.dmp"));
  if (!base_) {
    // The object manager stays null here, so later lookups give null and a job answers -1.
    qWarning().noquote() << "no engine instance for" << profile_.pipelineFile;
    return;
  }
  shell_ = new CDummyShellSystem(base_);
  base_->initialise(shell_);
  objectManager_ = base_->getObjectManager();
  base_->getLog()->addListener(this);
  base_->getLog()->enableDefaultOutput(false);
  const QString project = base_->getConfigValue("Project", "PipelineFile", QVariant()).toString();
  if (objectManager_->loadProject(project, 0) != 1)
    base_->getLog()->logMessage(tr("Error in loading project file!"), LML_Error, 0, QString());
  // Pairs by position and stops at the shorter list; a null client entity is passed on as it is.
  for (int i = 0; i < profile_.sharedEntities.size() && i < clientEntities.size(); ++i) {
    if (auto* entity = findObject<CImageEntity>(profile_.sharedEntities[i]))
      entity->setShareImageEntity(clientEntities[i]);
    else
      reportMissing(profile_.sharedEntities[i]);
  }
}

void CEngineWorker::releaseEngine() {
  resetWorkerState();
  if (objectManager_) {
    for (const QString& name : profile_.sharedEntities) {
      auto* entity = findObject<CImageEntity>(name);
      if (!entity) continue;
      // The sharing ends before the images are cleared, so that the clearing does not reach the
      // client's pictures.
      entity->setShareImageEntity(nullptr);
      if (profile_.clearsSharedEntities) entity->clearImages();
    }
    objectManager_->closeProject();
    objectManager_ = nullptr;
  }
  if (base_) {
    base_->getLog()->removeListener(this);
    Zal_ReleaseBase(base_);
    base_ = nullptr;
  }
  // The engine was given this pointer, so the shell has to outlive it.
  delete shell_;
  shell_ = nullptr;
}

void CEngineWorker::tearDown() {
  {
    std::lock_guard lock(workMutex_);  // waits for a running engine job
    stop_ = true;
    wakeUp_.notify_all();
  }
  wait();
  releaseEngine();
}

void CEngineWorker::onLogMessage(const QString& message, ELogMessageLevel level, int code, const QString&) {
  const int id = requestId_.load();
  if (forwardsLogMessage(profile_.logForwarding, code, id, importingThumbnail_.load())) emit log(message, level, code, id);
}

int CEngineWorker::executeObject(const QString& name, QString* message) {
  auto* object = findObject<CBaseObject>(name);
  if (!object) {
    *message = reportMissing(name);
    return -1;
  }
  object->execute(true);
  return object->getLastError(message);
}

void CEngineWorker::logToEngine(const QString& message, int level) {
  if (base_) base_->getLog()->logMessage(message, level, 0, QString());
}

QString CEngineWorker::reportMissing(const QString& name) {
  const QString text = QStringLiteral("object %1 missing from %2").arg(name, profile_.pipelineFile);
  qWarning().noquote() << text;
  logToEngine(text, LML_Error);
  return text;
}

}  // namespace Zal
