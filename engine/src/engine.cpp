/*
 * Ties the configuration, options, log, object manager and console of one instance together and
 * answers lookups of configuration values and numeric options.
 */
#include "engine.h"

#include "zal/shell_system.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace Zal::detail {

// The path is made absolute at once, so a later change of the working directory does not affect
// it.
Engine::Engine(const QString& configFile, const ObjectFactory& factory, QVariantMap options)
    : config_(QDir::current().absoluteFilePath(configFile)),
      options_(std::move(options)),
      instanceName_(QFileInfo(configFile).fileName()),
      objects_(*this, factory),
      console_(*this) {}

// Members go in reverse order of declaration, so objects_ closes its project while log_ and
// config_ still exist.
Engine::~Engine() = default;

bool Engine::initialise(CShellSystem* shell) {
  shell_ = shell;
  return shell != nullptr;
}

QVariant Engine::getConfigValue(const QString& group, const QString& key, const QVariant& defaultValue) const {
  const QString value = config_.value(group, key);
  // Only a null string selects the default; a value that is empty but not null is returned as it
  // stands.
  return value.isNull() ? defaultValue : QVariant(value);
}

qulonglong Engine::positiveOption(const char* key) const {
  bool ok = false;
  const qlonglong value = options_.value(QLatin1String(key)).toLongLong(&ok);
  return ok && value > 0 ? qulonglong(value) : 0;
}

}  // namespace Zal::detail
