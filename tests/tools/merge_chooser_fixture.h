#pragma once
// A main window with its exposure chooser and merge-options dialog; file choosers answer with the
// files a test gives, message boxes are answered with OK and recorded.
#include "main_window_fixture.h"

#include <QList>
#include <QSize>
#include <QStringList>

class CAlignmentDlg;
class CMergeHDRWidget;

namespace tools_testing {

class MergeChooserTest : public mainwindow_testing::MainWindowTest {
 protected:
  void SetUp() override;

  // File choosers answer with `files` (none: cancelled).
  void answerFiles(const QStringList& files);
  // A picture of the given size in the temporary folder (below `folder` when given).
  QString picture(const QString& name, QSize size, const QString& folder = QString());
  // A file with the name of a picture that no decoder reads.
  QString brokenPicture(const QString& name);
  // Browse answered with `files`.
  void browse(const QStringList& files);
  // OK, then waits until the check has ended; the request ids of the size requests it made.
  QList<int> pressOkAndWait();
  // Waits until no exposure thumbnail of an earlier test is on its way.
  static void waitForIdleClient();
  QStringList visibleList() const;

  CMergeHDRWidget* chooser_ = nullptr;
  CAlignmentDlg* options_ = nullptr;
};

}  // namespace tools_testing
