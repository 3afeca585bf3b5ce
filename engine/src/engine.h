#pragma once
// An engine instance: configuration, log, console and the object manager with its project.
#include "config_file.h"
#include "engine_console.h"
#include "engine_log.h"
#include "object_manager.h"

#include "zal/base.h"
#include "zal/shell_system.h"

#include <QVariantMap>

namespace Zal::detail {

class ObjectFactory;

class Engine final : public CBase {
 public:
  // `options`: the host's settings for this instance, by name (see the keys below); a missing or
  // unreadable one keeps its default.
  Engine(const QString& configFile, const ObjectFactory& factory, QVariantMap options = {});
  ~Engine() override;

  bool initialise(CShellSystem* shell) override;
  CObjectManager* getObjectManager() override { return &objects_; }
  CLog* getLog() override { return &log_; }
  CConsole* getConsole() override { return &console_; }
  QVariant getConfigValue(const QString& group, const QString& key, const QVariant& defaultValue) const override;

  EngineLog& log() { return log_; }
  ObjectManager& objects() { return objects_; }
  const ConfigFile& config() const { return config_; }
  // Files declaring more pixels are refused before decoding (0: the input's own default).
  static constexpr const char* kMaxDecodePixels = "MaxDecodePixels";
  // Seconds the raw converter may take for one file (0: the input's default, from the file's size).
  static constexpr const char* kConverterTimeLimit = "ConverterTimeLimit";
  // A positive whole number given in the options, else 0.
  qulonglong positiveOption(const char* key) const;
  // The configuration file's name, which tells instances apart in recordings.
  const QString& instanceName() const { return instanceName_; }
  // The host's command target, or null before initialise.
  ICmdTarget* shell() const { return shell_; }

 private:
  const ConfigFile config_;
  const QVariantMap options_;
  const QString instanceName_;
  EngineLog log_;
  ObjectManager objects_;
  EngineConsole console_;
  CShellSystem* shell_ = nullptr;
};

}  // namespace Zal::detail
