#pragma once
// A main window on the program's engine client, with its settings in a temporary folder and its
// modal dialogs and file choosers answered by the test.
#include "file_dialog_seam.h"
#include "main_window.h"
#include "modal_seam.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mainwindow_testing {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh window on the current settings (the previous one is destroyed first).
  CMainWindow& newWindow();
  // Answers every picture dialog with `answer` and records what each one showed: "message N" for
  // the message box, "save prompt", "about".
  void answerDialogs(tarnwick::DialogAnswer answer);
  // Answers the save prompt with `prompt` and every message box with OK.
  void answerSavePrompt(tarnwick::DialogAnswer prompt);
  // Answers file choosers with `path` (empty: cancelled) under `filter`, recording their captions.
  void answerFileDialogs(const QString& path, const QString& filter = "JPEG File (*.jpg)");
  // Writes a small picture file named `name` into the temporary folder; returns its path.
  QString writeImageFile(const QString& name, QSize size = QSize(64, 48));
  // Processes events until `done` holds or about 30 s have passed.
  static bool waitFor(const std::function<bool()>& done);
  // With the real engine: processes events until the window is no longer busy and nothing is
  // imported, then a moment longer for the fit's last preview; false when it stays busy for minutes.
  static bool waitUntilReady(CMainWindow& window);
  // With the real engine: saves through Save as, named `name` in the temporary folder, under
  // `filter`; the save's message is expected to be the success one. The saved file's path.
  QString saveAs(CMainWindow& window, const QString& name, const QString& filter = "JPEG File (*.jpg)");

  QTemporaryDir home_;
  std::unique_ptr<CMainWindow> window_;
  QStringList dialogs_;
  QStringList fileCaptions_;
};

}  // namespace mainwindow_testing
