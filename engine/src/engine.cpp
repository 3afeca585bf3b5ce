#include "engine.h"

#include "zal/shell_system.h"

#include <QDir>
#include <QFileInfo>

namespace Zal::detail {

Engine::Engine(const QString& configFile, const ObjectFactory& factory)
    : config_(QDir::current().absoluteFilePath(configFile)),
      instanceName_(QFileInfo(configFile).fileName()),
      objects_(*this, factory),
      console_(*this) {}

Engine::~Engine() = default;

bool Engine::initialise(CShellSystem* shell) {
  shell_ = shell;
  return shell != nullptr;
}

QVariant Engine::getConfigValue(const QString& group, const QString& key, const QVariant& defaultValue) const {
  const QString value = config_.value(group, key);
  return value.isNull() ? defaultValue : QVariant(value);
}

}  // namespace Zal::detail
