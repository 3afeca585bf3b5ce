/*
 * Owns the open project of an instance and executes runs through its graph. Loading, closing and
 * running exclude one another through runMutex_, while lookups by name take only projectMutex_ and
 * so go on during a run. Where both are needed, runMutex_ is taken first; the opposite order could
 * deadlock.
 */
#include "object_manager.h"

#include "engine.h"
#include "project_loader.h"

#include "zal/base_object.h"

#include <QDir>
#include <QFileInfo>

namespace Zal::detail {

ObjectManager::ObjectManager(Engine& engine, const ObjectFactory& factory) : engine_(engine), factory_(factory) {}

ObjectManager::~ObjectManager() { closeProject(); }

int ObjectManager::loadProject(const QString& path, int /*options*/) {
  // The old project goes before the new one is read, so a failed load leaves none open. Closing
  // waits for a run under way but does not cancel it.
  closeProject();
  LoadedProject loaded;
  if (path.isEmpty()) {
    const QString reason = engine_.config().error().isEmpty()
                               ? QStringLiteral("%1 names no PipelineFile in group Project").arg(engine_.config().path())
                               : engine_.config().error();
    loaded.status = Status::failure(QStringLiteral("no project file to load: %1").arg(reason), kProjectUnreadable);
  } else {
    // Relative project paths are taken from the folder of the configuration file.
    const QString resolved = QFileInfo(engine_.config().path()).dir().absoluteFilePath(path);
    loaded = loadProjectFile(QDir::cleanPath(resolved), engine_, factory_);
  }
  if (loaded.status.failed()) {
    engine_.log().logMessage(loaded.status.message, LML_Error, 0, {});
    return loaded.status.code;
  }
  replaceProject(std::move(loaded.project));
  // Success is 1; a failure returns the code of its status instead.
  return 1;
}

void ObjectManager::closeProject() { replaceProject(nullptr); }

void ObjectManager::clear() {
  closeProject();
  sceneModified_ = false;
}

CBaseObject* ObjectManager::getObject(const QString& name, int /*options*/) const {
  std::lock_guard lock(projectMutex_);
  Node* node = project_ ? project_->find(name) : nullptr;
  // The lock ends with the call, so the pointer is good only until the project is closed or
  // replaced.
  return node ? &node->object() : nullptr;
}

void ObjectManager::setSceneModified(bool modified) { sceneModified_ = modified; }

Status ObjectManager::run(Node& root, bool followGraph) {
  // The mutex is not recursive: an object that starts another run or changes the project of this
  // instance from within its own run would block on it.
  std::lock_guard runLock(runMutex_);
  std::vector<Node*> order;
  {
    std::lock_guard lock(projectMutex_);
    // projectMutex_ is needed only for planning; the planned nodes stay alive afterwards because
    // replacing the project needs runMutex_.
    if (project_) order = project_->plan(root, followGraph);
  }
  Status status;
  for (Node* node : order) {
    if (cancel_) {
      status = Status::failure(QStringLiteral("%1: cancelled").arg(root.name()));
      break;
    }
    status = node->run();
    if (status.failed()) {
      // The message gets the name of the object that failed, which need not be the root.
      status.message = QStringLiteral("%1: %2").arg(node->name(), status.message);
      engine_.log().logMessage(status.message, LML_Error, 0, {});
      break;
    }
  }
  // Cleared only at the end, so a cancel requested between runs stops the next run before its
  // first object and does not reach the one after.
  cancel_ = false;
  // Overwrites what the root's own run() stored, so a failure further along shows up at the object
  // the caller started.
  root.setLastError(status);
  return status;
}

QStringList ObjectManager::describeObjects() const {
  std::lock_guard lock(projectMutex_);
  QStringList lines;
  if (project_)
    for (const auto& node : project_->nodes()) lines << QStringLiteral("%1 (%2)").arg(node->name(), node->className());
  return lines;
}

void ObjectManager::replaceProject(std::unique_ptr<Project> project) {
  std::unique_ptr<Project> old;
  {
    std::lock_guard runLock(runMutex_);
    std::lock_guard lock(projectMutex_);
    old = std::exchange(project_, std::move(project));
  }
  // The old objects go outside the locks.
}

}  // namespace Zal::detail
