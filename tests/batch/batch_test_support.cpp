/*
 * Runs an engine for the tests and collects its log. The constructor enters the program folder
 * before creating the base, then attaches the shell, loads the configured project and looks up its
 * batch objects; the destructor releases the base and goes back to the earlier folder. One mutex
 * guards the collected lines.
 */
#include "batch_test_support.h"

#include "dummy_shell_system.h"
#include "support/test_images.h"

#include <QCoreApplication>

namespace batch_testing {

void ensureApplication() {
  // Static because QCoreApplication keeps referring to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "batch_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

QString programFolder() { return QString::fromStdString(tarnwick::testing::programPath("")); }

EngineInstance::EngineInstance(const QString& configFile) : previousFolder_(QDir::currentPath()) {
  ensureApplication();
  QDir::setCurrent(programFolder());
  base_ = Zal_CreateBase(configFile, QVariantMap(), QStringLiteral("Zal.dmp"));
  shell_ = std::make_unique<Zal::CDummyShellSystem>(base_);
  base_->initialise(shell_.get());
  // Listening starts after initialise(), so logLines() holds messages from the project load
  // onwards.
  base_->getLog()->addListener(this);
  base_->getLog()->enableDefaultOutput(false);
  engine_.manager = base_->getObjectManager();
  engine_.log = base_->getLog();
  engine_.manager->loadProject(base_->getConfigValue("Project", "PipelineFile", QVariant()).toString(), 0);
  engine_.objects = Zal::lookUpBatchObjects(engine_.manager);
}

EngineInstance::~EngineInstance() {
  engine_.manager->clear();
  base_->getLog()->removeListener(this);
  Zal_ReleaseBase(base_);
  QDir::setCurrent(previousFolder_);
}

QStringList EngineInstance::logLines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void EngineInstance::clearLog() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void EngineInstance::onLogMessage(const QString& message, Zal::ELogMessageLevel level, int, const QString&) {
  std::lock_guard lock(mutex_);
  lines_ << QStringLiteral("%1: %2").arg(int(level)).arg(message);
}

}  // namespace batch_testing
