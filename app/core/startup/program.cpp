#include "program.h"

#include "check_update_thread.h"
#include "debug_console.h"
#include "ip_client.h"
#include "main_window.h"
#include "parameter_setting_log.h"
#include "preset_file.h"
#include "register_resources.h"
#include "settings_path.h"
#include "translation.h"
#include "update_prompt.h"

#include <zal/base.h>
#include <zal/io/file_output.h>
#include <zal/object_manager.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

const QByteArray CProgram::kAppId = QByteArrayLiteral("tarnwick");

CProgram::CProgram(int& argc, char** argv) {
  updateThread_ = std::make_unique<checkUpdateThread>(kAppId, nullptr);
  updateThread_->start(QThread::InheritPriority);

  // The web login's engine draws through contexts shared with the application's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  app_ = std::make_unique<QApplication>(argc, argv);
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  QCoreApplication::setApplicationName(QString::fromLatin1(kAppId));
  QCoreApplication::setOrganizationName(QStringLiteral("quillantrex"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("quillantrex.com"));
  settings_ = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
  // Saves into files with several hard links note the old data they keep aside; what a crash left
  // half-written is put back before anything else is written.
  Zal::io::setInterruptedSaveRecord(QFile::encodeName(interruptedSaveRecord()).toStdString());
  Zal::io::restoreInterruptedSaves();
  // A user's presets live in the user's data folder and start from the file shipped with the program.
  tarnwick::adjust::CPresetFile::seed(CParameterSettingLog::shippedPresetsFilePath(),
                                      CParameterSettingLog::presetsFilePath());

  tarnwick::registerResources();
  g_pIPClient = new Zal::CIPClient(app_.get());
  g_pIPClient->reset(-1, QString(), 0);
  base_ = g_pIPClient->base();
  if (debugConsoleConfigured(base_)) openDebugConsole();

  // The style sheet comes with the program's resources; without them Qt's own look stays.
  styleFile_ = std::make_unique<QFile>(QStringLiteral(":/res/tarnwick/StyleSheets/tarnwick.qss"));
  if (styleFile_->open(QIODevice::ReadOnly)) app_->setStyleSheet(QString::fromLatin1(styleFile_->readAll()));

  translator_ = std::make_unique<QTranslator>();
  installTranslation(*app_, *translator_, *settings_);

  offerUpdate();

  window_ = new CMainWindow(base_, QString(), nullptr);
  window_->setApplication(app_.get());
  window_->showMaximized();
  window_->repaint();
}

QString CProgram::interruptedSaveRecord() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/interrupted-saves");
}

void CProgram::offerUpdate() {
  settings_->beginGroup(QStringLiteral("qorzusession"));
  offerWaitingUpdate(*settings_, QDir::currentPath());
  settings_->endGroup();
  // What the prompt wrote is on disk even if the program does not end normally.
  settings_->sync();
}

int CProgram::exec() { return QApplication::exec(); }

CProgram::~CProgram() {
  delete window_;
  base_->getObjectManager()->setSceneModified(false);
  delete g_pIPClient;
  g_pIPClient = nullptr;
  translator_.reset();
  styleFile_.reset();
  settings_.reset();
  app_.reset();
  updateThread_->wait();
  updateThread_.reset();
}
