#pragma once
// Reads a project file and builds its objects (the format is described in engine/README.md).
#include "project.h"
#include "status.h"

#include <memory>

namespace Zal::detail {

class Engine;
class ObjectFactory;

enum ProjectLoadError { kProjectUnreadable = -1, kProjectInvalid = -2 };

struct LoadedProject {
  std::unique_ptr<Project> project;  // null on failure
  Status status;                     // the failure, its message naming the file and line
};

LoadedProject loadProjectFile(const QString& path, Engine& engine, const ObjectFactory& factory);

}  // namespace Zal::detail
