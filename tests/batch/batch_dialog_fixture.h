#pragma once
// The batch dialog of a main window on the program's engine client, with its settings, folders and
// message boxes in the test's hands.
#include "batch_dialog.h"
#include "main_window_fixture.h"

#include <QImage>

namespace batch_testing {

class BatchDialogTest : public mainwindow_testing::MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh main window (on the current settings) and its batch dialog, prepared as for a showing.
  CBatch& newDialog();
  // Small pictures of a bracket in `folder`: one file per name, each a shade brighter.
  static void writeExposures(const QString& folder, const QStringList& names);
  // Empty files: enough for the dialog's look at a folder.
  static void touch(const QString& folder, const QStringList& names);
  // Input and output folders as the choosers would set them, stored for the next showing.
  void useFolders(const QString& input, const QString& output);
  // Processes events until the engine client's batch worker has ended and gone.
  bool waitForJobEnd();
  // Which of the dialog's buttons are enabled, as "start stop pause".
  static QString buttons(const CBatch& batch);
  // The messages shown so far, as "message N".
  QStringList messages() const { return dialogs_; }

  CBatch* batch_ = nullptr;
  QString input_;
  QString output_;
};

}  // namespace batch_testing
