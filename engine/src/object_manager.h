#pragma once
// The object manager of an engine instance: the open project and the runs through its graph.
#include "project.h"
#include "status.h"

#include "zal/object_manager.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Zal::detail {

class Engine;
class ObjectFactory;

class ObjectManager final : public CObjectManager {
 public:
  ObjectManager(Engine& engine, const ObjectFactory& factory);
  ~ObjectManager() override;

  int loadProject(const QString& path, int options) override;
  void closeProject() override;
  void clear() override;
  CBaseObject* getObject(const QString& name, int options) const override;
  void setSceneModified(bool modified) override;
  bool sceneModified() const { return sceneModified_; }

  // Runs from `root` on the calling thread (one run per instance at a time); the root's last
  // error is the run's result.
  Status run(Node& root, bool followGraph);
  // Ends the run under way, or the next one, before its next object.
  void requestCancel() { cancel_ = true; }
  // Set by a cancel until the run ends; work inside an object checks it as it goes.
  const std::atomic<bool>& cancelFlag() const { return cancel_; }

  // "name (class)" per object, in declared order.
  QStringList describeObjects() const;

 private:
  void replaceProject(std::unique_ptr<Project> project);

  Engine& engine_;
  const ObjectFactory& factory_;
  // Held by a run and by every change of the project, so neither overlaps a run.
  std::mutex runMutex_;
  // Guards the project pointer for lookups, which do not wait for runs.
  mutable std::mutex projectMutex_;
  std::unique_ptr<Project> project_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> sceneModified_{false};
};

}  // namespace Zal::detail
