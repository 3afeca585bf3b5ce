#pragma once
// The objects of an engine instance, loaded from a project file.
#include "zal/export.h"

#include <QString>

namespace Zal {

class CBaseObject;

class ZAL_API CObjectManager {
 public:
  // Closes the open project and loads the one at `path` (relative paths are taken from the folder
  // of the instance's configuration file). 1 when loaded; otherwise no project is open, the log
  // says why, and the result is -1 (file missing or unreadable) or -2 (an error in its content).
  // `options` is reserved and must be 0.
  virtual int loadProject(const QString& path, int options) = 0;
  // Deletes the project's objects; waits for a run of this instance to end first.
  virtual void closeProject() = 0;
  // closeProject, and the scene counts as unmodified again.
  virtual void clear() = 0;
  // The object of that name, or null. `options` is reserved and must be 0.
  virtual CBaseObject* getObject(const QString& name, int options) const = 0;
  virtual void setSceneModified(bool modified) = 0;

 protected:
  virtual ~CObjectManager();
};

}  // namespace Zal
