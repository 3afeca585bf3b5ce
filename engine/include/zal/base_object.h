#pragma once
// An object of a loaded project: an image entity, an importer or an algorithm.
#include "zal/export.h"

#include <QString>

namespace Zal {

// Setters of every object only store values; nothing runs until execute. Callers bracket a change
// of values with setEnabled(false) ... setEnabled(true). Objects are owned by their object manager.
class ZAL_API CBaseObject {
 public:
  // Runs the object on the calling thread and, when `followGraph` is true, every object after it
  // in the project's graph that depends on what it writes. Returns the code that getLastError
  // reports afterwards: 0 on success, negative on failure.
  virtual int execute(bool followGraph) = 0;
  // A disabled algorithm passes its input on unchanged when the graph runs through it.
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  // The result of the last execute started at this object (or of this object's part in a run):
  // 0, or a negative code with its text in `message` (which may be null).
  virtual int getLastError(QString* message) const = 0;

 protected:
  virtual ~CBaseObject();
};

}  // namespace Zal
