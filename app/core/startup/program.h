#pragma once
// The program's run from the update check's start to the end of the event loop, and the tear-down
// after it. main takes the single-instance lock and fixes settingsPath first.
#include <QByteArray>

#include <memory>

class CMainWindow;
class QApplication;
class QFile;
class QSettings;
class QTranslator;
class checkUpdateThread;

namespace Zal {
class CBase;
}

class CProgram {
 public:
  // The application id: the application name, also used in the update check's file names.
  static const QByteArray kAppId;

  // Starts the update check, makes the application object (on `argc` and `argv`, which must
  // outlive it), puts back files that saves interrupted by a crash left half-written, the engine client, the console, style sheet, translation and update prompt, and
  // shows the main window.
  CProgram(int& argc, char** argv);
  // Tears down in order: main window, the engine scene marked unmodified, engine client,
  // translator, style-sheet file, settings, application; then waits for the update check.
  ~CProgram();
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  // The folder where saves note the old data they keep aside; under the user's data folder.
  static QString interruptedSaveRecord();

  // Runs the event loop; its result is the program's exit code.
  int exec();

  CMainWindow* window() const { return window_; }
  QApplication* application() const { return app_.get(); }
  QSettings* settings() const { return settings_.get(); }
  QFile* styleSheetFile() const { return styleFile_.get(); }
  QTranslator* translator() const { return translator_.get(); }
  checkUpdateThread* updateThread() const { return updateThread_.get(); }

 private:
  void offerUpdate();

  std::unique_ptr<checkUpdateThread> updateThread_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<QFile> styleFile_;
  std::unique_ptr<QTranslator> translator_;
  Zal::CBase* base_ = nullptr;
  CMainWindow* window_ = nullptr;
};
