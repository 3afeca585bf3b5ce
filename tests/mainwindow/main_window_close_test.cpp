// Closing: refusal while busy, the save prompt, waits for a thumbnail or an import, and the window
// state kept in the settings.
#include "main_window_fixture.h"

#include "algorithm_widget.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "settings_path.h"
#include "support/test_images.h"

#include <QImage>
#include <QSettings>

namespace mainwindow_testing {
namespace {

using tarnwick::DialogAnswer;

// The hook that SetUp installed answers the message box with OK, so close() comes back at once and
// dialogs_ tells what was shown. The busy state has to outlast the refused close, because the work
// behind it is still going on.
TEST_F(MainWindowTest, ClosingWhileBusyShowsMessageThreeAndKeepsTheWindow) {
  CMainWindow& window = newWindow();
  window.show();
  window.setProcessing();
  EXPECT_FALSE(window.close());
  EXPECT_EQ(dialogs_, QStringList({"message 3"}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isProcessing());
}

struct SPromptCase {
  const char* name;
  DialogAnswer answer;
  QString chosenFile;  // for Yes: the file dialog's answer, empty when cancelled
  // What close() itself returns. It is false for "yes, saving" too, since that close is put off
  // until the save has answered.
  bool closes;
  bool stillModified;
  bool saving;
};

TEST_F(MainWindowTest, ClosingWithUnsavedEditsAsksToSave) {
  const SPromptCase cases[] = {
      {"cancel", DialogAnswer::Cancel, {}, false, true, false},
      {"no", DialogAnswer::No, {}, true, false, false},
      {"yes, file dialog cancelled", DialogAnswer::Yes, {}, false, true, false},
      {"yes, saving", DialogAnswer::Yes, "picture.jpg", false, true, true},
  };
  for (const SPromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a settings file of its own: the "no" row closes and writes the geometry key,
    // and the rows after it would find that key although their close was refused.
    QFile::remove(settingsPath);
    dialogs_.clear();
    fileCaptions_.clear();
    CMainWindow& window = newWindow();
    window.show();
    window.setModified(true);
    answerSavePrompt(c.answer);
    // An empty name must become a null QString here. home_.filePath("") gives the folder's own
    // path, which is not empty and so would not count as a cancelled chooser.
    answerFileDialogs(c.chosenFile.isEmpty() ? QString() : home_.filePath(c.chosenFile));
    EXPECT_EQ(window.close(), c.closes);
    EXPECT_EQ(dialogs_, QStringList({"save prompt"}));
    EXPECT_EQ(window.isVisible(), !c.closes);
    EXPECT_EQ(window.isModified(), c.stillModified);
    EXPECT_EQ(window.isProcessing(), c.saving);
    EXPECT_EQ(fileCaptions_.size(), c.answer == DialogAnswer::Yes ? 1 : 0);
    // A close that went ahead wrote the window state.
    EXPECT_EQ(QSettings(settingsPath, QSettings::IniFormat).contains("qorzusession/mainWindowGeometry"), c.closes);
    // Without edits the window closes with no question.
    if (!c.closes && !c.saving) {
      // Reached by the "cancel" row and the row with the cancelled file dialog. The saving row is
      // left out because its window is still busy.
      window.setModified(false);
      EXPECT_TRUE(window.close());
    }
  }
}

// The test plays the engine's part by emitting saveOK itself. The checks follow each emit with no
// events processed in between, so the window has to react within the emit.
TEST_F(MainWindowTest, SaveAnswerCompletesTheCloseThatWaitedForIt) {
  CMainWindow& window = newWindow();
  window.show();
  window.setModified(true);
  answerSavePrompt(DialogAnswer::Yes);
  answerFileDialogs(home_.filePath("picture.jpg"));
  ASSERT_FALSE(window.close());
  ASSERT_TRUE(window.isProcessing());
  // The answer of another save (the sharing window's) changes nothing here.
  emit g_pIPClient->saveOK(13, true);
  EXPECT_TRUE(window.isVisible());
  // The number 9 is the one the waiting close reacts to, unlike 13 above. With false the window
  // shows message 2, and it still closes and drops its modified flag.
  emit g_pIPClient->saveOK(9, false);
  EXPECT_EQ(dialogs_, QStringList({"save prompt", "message 2"}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isModified());
}

// A small picture file for the thumbnail and import workers.
QString writePicture(const QTemporaryDir& dir) {
  QImage picture(64, 48, QImage::Format_RGB888);
  picture.fill(QColor(120, 90, 60));
  const QString path = dir.filePath("source.jpg");
  picture.save(path);
  return path;
}

TEST_F(MainWindowTest, CloseWaitsForTheThumbnailBeingMade) {
  CMainWindow& window = newWindow();
  window.show();
  g_pIPClient->importIcon(writePicture(home_), 280, 200, 1000, 0);
  ASSERT_TRUE(g_pIPClient->isIconBusy());
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  // This dialog is looked up among the window's children because it does not block: close() has
  // already returned while it is still on screen.
  auto* shutdown = window.findChild<CInformationDlg*>();
  ASSERT_NE(shutdown, nullptr);
  EXPECT_TRUE(shutdown->isVisible());
  EXPECT_EQ(shutdown->messageId(), 5);
  // Only now are events processed, which lets the finished thumbnail end the wait and close the
  // window.
  EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
  EXPECT_FALSE(g_pIPClient->isIconBusy());
}

TEST_F(MainWindowTest, CloseDuringAnImportCancelsItAndClosesOnItsAnswer) {
  CMainWindow& window = newWindow();
  window.show();
  // The import has to be under way before close() is called, otherwise the window could close at
  // once and the delayed path would go untested.
  g_pIPClient->importImages(writePicture(home_), false, false, 2, 0, 0, 1000, 800, 0);
  ASSERT_TRUE(g_pIPClient->isImporting());
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
}

TEST_F(MainWindowTest, WindowStateAndSavePreferencesLiveInTheSettings) {
  {
    // The block ends the life of this reference, not of the window. The next newWindow() call
    // destroys the window, so the reference must not be used past that point.
    CMainWindow& window = newWindow();
    // Starting at -1, which is none of the expected values, makes a getter that leaves its
    // arguments alone fail the comparison.
    int colorSpace = -1, intent = -1, quality = -1;
    window.getColorSettings(colorSpace, intent, quality);
    EXPECT_EQ(std::make_tuple(colorSpace, intent, quality), std::make_tuple(0, 0, 2));
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    window.setGeometry(40, 50, 1200, 700);
    window.show();
    ASSERT_TRUE(window.close());
  }
  QSettings settings(settingsPath, QSettings::IniFormat);
  // Only the size is compared, as the platform may place a shown window elsewhere than asked.
  EXPECT_EQ(settings.value("qorzusession/mainWindowGeometry").toRect().size(), QSize(1200, 700));
  EXPECT_FALSE(settings.value("qorzusession/mainWindowMaximized").toBool());
  EXPECT_FALSE(settings.value("qorzusession/layout").toByteArray().isEmpty());
  settings.setValue("qorzusession/quality", 1);
  // The key has to be spelled exactly as the window reads it, or the colour space would come back
  // as 0 instead of 2.
  settings.setValue("qorzusession/colorspce", 2);
  settings.sync();

  CMainWindow& restored = newWindow();
  EXPECT_EQ(restored.size(), QSize(1200, 700));
  int colorSpace = -1, intent = -1, quality = -1;
  restored.getColorSettings(colorSpace, intent, quality);
  // The intent was not stored above, so it keeps its default 0 between the two stored values.
  EXPECT_EQ(std::make_tuple(colorSpace, intent, quality), std::make_tuple(2, 0, 1));

  restored.showMaximized();
  ASSERT_TRUE(restored.close());
  // This settings object was opened before the second close; sync() also takes in what has changed
  // in the file since.
  settings.sync();
  EXPECT_TRUE(settings.value("qorzusession/mainWindowMaximized").toBool());
  // The new window is not shown yet, so the maximized state must already be set while it is being
  // built. The call also destroys the window behind `restored`.
  EXPECT_TRUE(newWindow().windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace mainwindow_testing
