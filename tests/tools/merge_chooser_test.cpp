/*
 * Takes the exposure chooser from its file list to the merged picture, watching its controls, the
 * recorded dialogs, the session settings and the client's signals. Tests of the list and of the
 * file formats use paths with no file behind them, while the size check and the merge get real
 * pictures. Pressing OK judges the formats first, then asks the client for the sizes, and a check
 * that passes hands the list and the two choices to the merge. The client is shared by all tests,
 * so a test that leaves requests open waits for them or checks that their answers are ignored.
 */
#include "alignment_dlg.h"
#include "ip_client.h"
#include "merge_chooser_fixture.h"
#include "merge_hdr_widget.h"
#include "settings_path.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>

namespace tools_testing {
namespace {

// A key that was never written gives an invalid value, which reads as an empty string or false.
QVariant session(const char* key) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  return settings.value(QStringLiteral("qorzusession/") + key);
}

// The settings object lives only for this call, so the chooser does not compete with one kept open
// by the test.
void setSession(const char* key, const QVariant& value) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.setValue(QStringLiteral("qorzusession/") + key, value);
}

// The controls a check disables, all enabled (the hidden clear-all button included).
bool allControlsEnabled(const CMergeHDRWidget& chooser) {
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           chooser.alignmentCheckBox, chooser.deghostingCheckBox, chooser.selectImagePushButton,
           chooser.removeImagesPushButton, chooser.clearAllPushButton, chooser.cancelMergeHDR_Btn,
           chooser.startMergeHDRPushButton, chooser.PushButton_addimage})
    if (!control->isEnabled()) return false;
  return true;
}

TEST_F(MergeChooserTest, ControlsFollowTheNumberOfFiles) {
  const struct {
    int files;
    bool ok, remove, boxes;
  } cases[] = {{0, false, false, false}, {1, false, true, false}, {2, true, true, true}, {3, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files);
    // Browse empties the list first, which puts the boxes back to align on, anti-ghost off.
    chooser_->alignmentCheckBox->setChecked(false);
    // Both boxes are set against their defaults, so the checks below show that browsing really put
    // them back, even when it was cancelled with no files.
    chooser_->deghostingCheckBox->setChecked(true);
    QStringList files;
    for (int i = 0; i < c.files; ++i) files << home_.filePath(QString("p%1.jpg").arg(i));
    browse(files);
    EXPECT_EQ(chooser_->startMergeHDRPushButton->isEnabled(), c.ok);
    EXPECT_EQ(chooser_->removeImagesPushButton->isEnabled(), c.remove);
    EXPECT_EQ(chooser_->alignmentCheckBox->isEnabled(), c.boxes);
    EXPECT_EQ(chooser_->deghostingCheckBox->isEnabled(), c.boxes);
    EXPECT_TRUE(chooser_->alignmentCheckBox->isChecked());
    EXPECT_FALSE(chooser_->deghostingCheckBox->isChecked());
    EXPECT_TRUE(chooser_->selectImagePushButton->isEnabled() && chooser_->cancelMergeHDR_Btn->isEnabled());
  }
  EXPECT_TRUE(chooser_->clearAllPushButton->isHidden());

  // Removing down to one file keeps the user's choices; the empty list puts them back.
  chooser_->alignmentCheckBox->setChecked(false);
  chooser_->deghostingCheckBox->setChecked(true);
  // The last case left three files, so the clicks leave 2, 1 and 0. At one file the boxes are
  // disabled but still hold the user's choices.
  for (int left = 2; left >= 0; --left) {
    SCOPED_TRACE(left);
    chooser_->removeImagesPushButton->click();
    ASSERT_EQ(chooser_->files().size(), left);
    EXPECT_EQ(chooser_->alignmentCheckBox->isChecked(), left == 0);
    EXPECT_EQ(chooser_->deghostingCheckBox->isChecked(), left != 0);
  }
}

// Extensions are compared without regard to case, but jpg and jpeg count as different formats. Two
// files without an extension match each other. The hdr and exr formats are refused even when all
// files share them.
TEST_F(MergeChooserTest, MixedOrMergedFormatsAreRefusedBeforeAnySizeIsAsked) {
  const struct {
    QStringList names;
    bool refused;
  } cases[] = {
      {{"a.JPG", "b.jpg"}, false},         {{"a", "b"}, false},
      {{"a.jpg", "b.jpeg"}, true},         {{"x.hdr", "y.hdr"}, true},
      {{"a.tif", "b.tif", "x.EXR"}, true}, {{"a.png", "b.png", "c.tif"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.join(' ').toStdString());
    dialogs_.clear();
    QStringList files;
    for (const QString& name : c.names) files << home_.filePath(name);
    browse(files);
    QSignalSpy replies(g_pIPClient, &Zal::CIPClient::updateHDRIcon);
    chooser_->startMergeHDRPushButton->click();
    EXPECT_EQ(dialogs_, c.refused ? QStringList{"message 7"} : QStringList{});
    // This is read before any event is processed, so an accepted list is still at the start of its
    // check and its controls are disabled.
    EXPECT_EQ(chooser_->isChecking(), !c.refused);
    EXPECT_EQ(allControlsEnabled(*chooser_), c.refused);
    // Emptying the list and waiting for the client keep this case's size requests out of the next
    // case.
    chooser_->onClearAll();
    waitForIdleClient();
  }
}

TEST_F(MergeChooserTest, BrowseAddAndRemoveKeepTheListOrderBehindASortedView) {
  const QString a = home_.filePath("a.jpg"), b = home_.filePath("b.jpg"), c = home_.filePath("c.jpg"),
                d = home_.filePath("d.jpg");
  // The flag starts as true so that its change to false can be put down to the browse.
  setSession("recentlyfileflag", true);
  browse({c, a, b});
  EXPECT_EQ(chooser_->files(), (QStringList{c, a, b}));
  EXPECT_EQ(visibleList(), (QStringList{a, b, c}));
  EXPECT_EQ(chooser_->fileNamesListWidget->currentRow(), 0);
  // The remembered path is the first file in list order, c, although the view shows a first.
  EXPECT_EQ(session("lastopenpath").toString(), c);
  EXPECT_FALSE(session("recentlyfileflag").toBool());
  EXPECT_EQ(fileCaptions_, QStringList{"Open File"});

  // Chosen again, b moves to the front with the new d; add writes no settings.
  setSession("recentlyfileflag", true);
  answerFiles({b, d});
  chooser_->PushButton_addimage->click();
  // The newly chosen b and d come first, then what remains of the old list, c and a, in its old
  // order; b is not listed twice.
  EXPECT_EQ(chooser_->files(), (QStringList{b, d, c, a}));
  EXPECT_EQ(visibleList(), (QStringList{a, b, c, d}));
  EXPECT_EQ(session("lastopenpath").toString(), c);
  EXPECT_TRUE(session("recentlyfileflag").toBool());

  // The removed file is the one shown at the current row, not the one at that place in the list.
  chooser_->fileNamesListWidget->setCurrentRow(2);
  chooser_->removeImagesPushButton->click();
  EXPECT_EQ(chooser_->files(), (QStringList{b, d, a}));
  EXPECT_EQ(visibleList(), (QStringList{a, b, d}));

  // A cancelled add changes nothing; a cancelled browse empties the list.
  answerFiles({});
  chooser_->PushButton_addimage->click();
  EXPECT_EQ(chooser_->files(), (QStringList{b, d, a}));
  // The cancelling answer is still installed, so this browse is cancelled as well.
  chooser_->selectImagePushButton->click();
  EXPECT_TRUE(chooser_->files().isEmpty());
  EXPECT_EQ(chooser_->fileNamesListWidget->count(), 0);
  EXPECT_FALSE(chooser_->removeImagesPushButton->isEnabled());
}

TEST_F(MergeChooserTest, TheOpenDialogStartsInTheFolderOfTheLastOpenedFile) {
  QString proposed;
  tarnwick::setFileDialogHook([&proposed](const tarnwick::SFileRequest& request) {
    proposed = request.proposed;
    EXPECT_TRUE(request.filter.startsWith("Images (*.jpg *.jpeg *.jpe *.bmp"));
    EXPECT_TRUE(request.filter.endsWith(";; Hasselblad RAWs (*.fff);; Imacon RAWs (*.fff)"));
    // Eighteen separators make nineteen filter entries. The hdr and exr formats, which OK refuses,
    // are not offered here either.
    EXPECT_EQ(request.filter.count(";; "), 18);
    EXPECT_FALSE(request.filter.contains("hdr", Qt::CaseInsensitive) || request.filter.contains("exr"));
    return tarnwick::SFileAnswer{};
  });
  chooser_->selectImagePushButton->click();
  // With no file opened yet, the dialog proposes the documents folder.
  EXPECT_EQ(proposed, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // Only the folder part of the path counts; neither the file nor the folder has been created.
  setSession("lastopenpath", home_.filePath("shots/one.jpg"));
  chooser_->PushButton_addimage->click();
  EXPECT_EQ(proposed, home_.filePath("shots"));
}

TEST_F(MergeChooserTest, UnequalSizesGiveMessage7AndASecondCheckStartsAfresh) {
  // The third picture has the same number of pixels as the others, 1536, so only a comparison of
  // width and height can tell it apart.
  browse({picture("1.png", {48, 32}), picture("2.png", {48, 32}), picture("3.png", {32, 48})});
  // The list is left as it is between the rounds. Request ids 0, 1, 2 in both show that the second
  // check counts from zero again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    dialogs_.clear();
    EXPECT_EQ(pressOkAndWait(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(dialogs_, QStringList{"message 7"});
    EXPECT_TRUE(allControlsEnabled(*chooser_));
    EXPECT_EQ(chooser_->files().size(), 3);
    EXPECT_TRUE(chooser_->waitInfo->text().isEmpty());
  }
  // A failed check hands nothing over: browsing had left the chooser's anti-ghost box off, yet the
  // options still report it as on.
  EXPECT_TRUE(options_->alignment() && options_->deghosting());
}

// Only the unreadable files are named, without their folder and joined by a comma, and the good
// pictures around them do not hide the failure.
TEST_F(MergeChooserTest, AFileThatCannotBeReadFailsTheCheckAndIsNamed) {
  const struct {
    QStringList files;
    const char* message;
  } cases[] = {
      {{picture("1.png", {48, 32}), brokenPicture("broken.png"), picture("3.png", {48, 32})}, "message 4 broken.png"},
      {{brokenPicture("x.png"), brokenPicture("y.png")}, "message 4 x.png, y.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs_.clear();
    browse(c.files);
    QSignalSpy resets(g_pIPClient, &Zal::CIPClient::resetOK);
    pressOkAndWait();
    EXPECT_EQ(dialogs_, QStringList{c.message});
    // No reset reached the client, so no merge was begun.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_TRUE(allControlsEnabled(*chooser_));
  }
}

TEST_F(MergeChooserTest, APassingCheckHandsTheListAndChoicesToTheMerge) {
  // In list order the last file lies in "one", in the sorted view in "two".
  const QStringList files{picture("a.png", {48, 32}, "two"), picture("b.png", {48, 32}, "one")};
  browse(files);
  chooser_->alignmentCheckBox->setChecked(false);
  chooser_->deghostingCheckBox->setChecked(true);
  // A dialog that was never shown already counts as hidden, so it has to be visible for the later
  // isHidden check to mean something.
  chooser_->show();
  // The merge can start while pressOkAndWait is still processing events, so its signal is watched
  // from before the press.
  QSignalSpy imported(g_pIPClient, &Zal::CIPClient::updateWorkingImg);
  EXPECT_EQ(pressOkAndWait(), (QList<int>{0, 1}));

  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(chooser_->isHidden());
  EXPECT_EQ(chooser_->files(), files);
  // The accessors give the choices handed over by the chooser, which differ here from the dialog's
  // own boxes.
  EXPECT_FALSE(options_->alignment());
  EXPECT_TRUE(options_->deghosting());
  // The merge options' own boxes keep what their user last gave them.
  EXPECT_TRUE(options_->alignmentCheckBox->isChecked());
  EXPECT_FALSE(options_->deghostingCheckBox->isChecked());
  // The last file in list order decides the remembered folder.
  EXPECT_EQ(session("lastopendir").toString(), home_.filePath("one"));
  EXPECT_TRUE(session("recentlyfileflag").toBool());

  // The merge of the two pictures runs to its first result.
  ASSERT_TRUE(waitFor([&] { return !imported.isEmpty(); }));
  EXPECT_EQ(imported.first().at(0).toInt(), 2);
  // The result keeps the 48 pixel width of its two inputs.
  EXPECT_EQ(imported.first().at(3).toInt(), 48);
  EXPECT_EQ(imported.first().at(5).toInt(), 0);
}

TEST_F(MergeChooserTest, ClosingDuringACheckAbandonsItsAnswers) {
  // The first list's answer is still on its way when the chooser closes; the next check must not
  // take its 48 x 32 for one of its own 32 x 48 files.
  browse({picture("1.png", {48, 32}), picture("2.png", {48, 32})});
  chooser_->show();
  chooser_->startMergeHDRPushButton->click();
  // The first tick asks for the first size; its answer cannot arrive before events are processed.
  ASSERT_TRUE(QMetaObject::invokeMethod(chooser_, "onWaitLoadImagesIcon"));
  ASSERT_TRUE(g_pIPClient->isHDRIconBusy());
  chooser_->reject();
  EXPECT_FALSE(chooser_->isChecking());
  EXPECT_TRUE(allControlsEnabled(*chooser_));

  chooser_->onClearAll();
  browse({picture("3.png", {32, 48}), picture("4.png", {32, 48})});
  QSignalSpy resets(g_pIPClient, &Zal::CIPClient::resetOK);
  QSignalSpy merged(g_pIPClient, &Zal::CIPClient::updateWorkingImg);
  pressOkAndWait();
  // Had the old 48 x 32 answer been taken for one of the new files, the sizes would differ and
  // message 7 would be recorded here.
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(resets.count(), 1);
  // Waiting for the first result also keeps this merge from reaching into the next test.
  EXPECT_TRUE(waitFor([&] { return !merged.isEmpty(); }));
}

// The band covers rows 0 to 29: a press at 29 still drags the window, one at 30 does not.
TEST_F(MergeChooserTest, OnlyTheTopBandMovesTheWindow) {
  const struct {
    int y;
    bool moves;
  } cases[] = {{5, true}, {29, true}, {30, false}, {150, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    // The window goes back to the same place for each case, so a move by (40, 25) ends at (140,
    // 125).
    chooser_->move(100, 100);
    const QPoint press(200, c.y);
    QMouseEvent down(QEvent::MouseButtonPress, press, chooser_->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(chooser_, &down);
    // The target is worked out before the drag is sent, because mapToGlobal changes once the
    // window has moved.
    const QPoint to = chooser_->mapToGlobal(press) + QPoint(40, 25);
    QMouseEvent drag(QEvent::MouseMove, press + QPoint(40, 25), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chooser_, &drag);
    // The release ends the drag, so the next case starts with no button held.
    QMouseEvent up(QEvent::MouseButtonRelease, press, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chooser_, &up);
    EXPECT_EQ(chooser_->pos(), c.moves ? QPoint(140, 125) : QPoint(100, 100));
  }
}

// "Create HDR", the three frames of a bracket set, OK: the real engine merges them into a preview.
TEST_F(MergeChooserTest, CreateHdrMergesThreeFramesIntoAPreview) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  QStringList frames;
  for (int k = 1; k <= 3; ++k) frames << QString::fromStdString(tarnwick::testing::bracketPath("Flowers", k));
  answerFiles(frames);
  // This replaces the hook from SetUp and plays the user: it browses in the chooser and answers
  // OK. Other dialogs are recorded by class name, so an unexpected one shows up in the check of
  // dialogs_.
  tarnwick::setModalHook([this](QDialog& dialog) {
    if (auto* chooser = qobject_cast<CMergeHDRWidget*>(&dialog)) {
      chooser->selectImagePushButton->click();
      return tarnwick::DialogAnswer::Ok;
    }
    dialogs_ << dialog.metaObject()->className();
    return tarnwick::DialogAnswer::Ok;
  });
  // Both spies are connected before the command runs, since results can arrive while it is still
  // working.
  QSignalSpy working(g_pIPClient, &Zal::CIPClient::updateWorkingImg);
  QSignalSpy previews(g_pIPClient, &Zal::CIPClient::updatePreview);
  window_->onMergeHDRImage();
  EXPECT_TRUE(dialogs_.isEmpty());
  ASSERT_TRUE(waitFor([&] { return !working.isEmpty(); }));
  const QList<QVariant> merged = working.first();
  EXPECT_EQ(merged.at(0).toInt(), 2);
  EXPECT_EQ(merged.at(3).toInt(), 1080);
  EXPECT_EQ(merged.at(4).toInt(), 720);
  EXPECT_EQ(merged.at(5).toInt(), 0);
  // The chooser's boxes were not touched, so its defaults arrive here: align on, anti-ghost off.
  EXPECT_TRUE(options_->alignment());
  EXPECT_FALSE(options_->deghosting());
  // The edit pipeline's first picture of the merge follows.
  EXPECT_TRUE(waitFor([&] {
    // Other previews or empty pictures may come first, so the whole record is searched on each
    // pass for a filled picture with the merge's id, 2.
    for (const QList<QVariant>& preview : previews)
      if (preview.at(0).toInt() == 2 && !preview.at(1).value<QImage>().isNull()) return true;
    return false;
  }));
}

}  // namespace
}  // namespace tools_testing
