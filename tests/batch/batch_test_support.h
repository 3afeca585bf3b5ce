#pragma once
// An engine instance of one of the program's projects as the batch code uses it, with its log
// collected, in the program folder (where the configuration files and colour profiles are).
#include "batch_objects.h"

#include <QDir>
#include <QStringList>

#include <memory>
#include <mutex>

namespace Zal {
class CDummyShellSystem;
}

namespace batch_testing {

// Makes sure a QCoreApplication exists (for translations and queued signals).
void ensureApplication();

QString programFolder();

class EngineInstance : public Zal::ILogListener {
 public:
  explicit EngineInstance(const QString& configFile = QStringLiteral("batch.cfg"));
  ~EngineInstance() override;

  // The instance with the batch worker's object table.
  const Zal::SBatchEngine& engine() const { return engine_; }
  Zal::SBatchEngine& engine() { return engine_; }
  template <class T>
  T* object(const QString& name) const {
    return dynamic_cast<T*>(engine_.manager->getObject(name, 0));
  }
  // The messages logged so far as "level: text".
  QStringList logLines() const;
  void clearLog();

  void onLogMessage(const QString& message, Zal::ELogMessageLevel level, int code, const QString& text) override;

 private:
  const QString previousFolder_;
  Zal::CBase* base_ = nullptr;
  std::unique_ptr<Zal::CDummyShellSystem> shell_;
  Zal::SBatchEngine engine_;
  mutable std::mutex mutex_;
  QStringList lines_;
};

}  // namespace batch_testing
