// The batch dialog on the engine client: its form and start state, the remembered folders, the
// checks before a job, the progress it shows and how a job's end brings it back.
#include "batch_dialog_fixture.h"

#include "batch_setting_params.h"
#include "dialog_test_support.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "progress_bar.h"
#include "settings_path.h"
#include "support/program_style_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

namespace batch_testing {
namespace {

using tarnwick::DialogAnswer;

// Writes keys of the session group into the settings.
void storeSession(std::initializer_list<std::pair<const char*, QString>> keys) {
  // Each call opens the INI file anew and lets the QSettings object end with the function; its
  // destructor writes pending changes out, so the dialog's next read finds them. Keys that are not
  // passed keep their earlier values.
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup("qorzusession");
  for (const auto& [key, value] : keys) settings.setValue(key, value);
}

// The start button is left out on purpose of the list: after a finished job it is off while these
// controls are on, so the tests check it separately. isEnabled() is also false when a parent is
// disabled, so a locked container counts as well.
bool jobControlsEnabled(const CBatch& batch) {
  for (QWidget* control : std::initializer_list<QWidget*>{batch.inputBrowse, batch.outputBrowse, batch.comboBox,
                                                          batch.alignBt, batch.noAlignBt, batch.ltbBt, batch.lteBt,
                                                          batch.ftcBt, batch.saveJpgCheckBox, batch.saveHdrCheckBox,
                                                          batch.Bt_Antighost, batch.Bt_NoAntighost, batch.closeBtn})
    if (!control->isEnabled()) return false;
  return true;
}

// The percentage as the label, the plain bar and the picture bar show it.
QString shownProgress(const CBatch& batch) {
  // One string lets a test compare three indicators at once. " 33%|33|87" means the label reads "
  // 33%" with its leading space, the plain bar stands at 33 and the picture bar is filled for 87
  // pixels.
  return QString("%1|%2|%3").arg(batch.label_8->text()).arg(batch.progressBar->value()).arg(
      batch.pictureProgressBar()->fillWidth());
}

TEST_F(BatchDialogTest, FormHasItsControlsPicturesAndProperties) {
  EXPECT_EQ(batch_->size(), QSize(625, 421));
  EXPECT_TRUE(batch_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(batch_->windowTitle(), "Batch");
  // Positions are relative to each control's parent, and the form is a fixed 625 by 421 pixels, so
  // a control that moves in the form has to be moved here too.
  const struct {
    QWidget* widget;
    QRect geometry;
  } places[] = {
      {batch_->inputLineEdit, {16, 55, 507, 24}}, {batch_->inputBrowse, {541, 53, 64, 29}},
      {batch_->outputLineEdit, {16, 117, 507, 24}}, {batch_->outputBrowse, {541, 115, 64, 29}},
      {batch_->saveJpgCheckBox, {16, 159, 16, 16}}, {batch_->saveHdrCheckBox, {16, 183, 16, 16}},
      {batch_->comboBox, {507, 156, 64, 23}},      {batch_->setBt_1, {535, 263, 70, 28}},
      {batch_->setBt_3, {535, 337, 70, 28}},        {batch_->startBtn, {395, 390, 67, 23}},
      {batch_->stopBtn, {478, 390, 57, 23}},        {batch_->closeBtn, {550, 390, 57, 23}},
      {batch_->label_8, {320, 395, 41, 16}},        {batch_->pictureProgressBar(), {18, 390, 290, 24}},
  };
  // The object name goes into the failure text because the loop would otherwise not tell which
  // control is misplaced.
  for (const auto& p : places) EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->objectName().toStdString();
  for (QPushButton* b : {batch_->inputBrowse, batch_->outputBrowse, batch_->setBt_1, batch_->setBt_2, batch_->setBt_3,
                         batch_->startBtn, batch_->pauseBtn, batch_->stopBtn, batch_->closeBtn})
    EXPECT_EQ(b->property("qsstype").toString(), "0") << b->objectName().toStdString();
  // The mode property holds the method number that the settings panel is opened on: a click on
  // setBt_2, with mode 1, shows method 1 there.
  EXPECT_EQ(batch_->setBt_1->property("mode").toInt(), 0);
  EXPECT_EQ(batch_->setBt_2->property("mode").toInt(), 1);
  EXPECT_EQ(batch_->setBt_3->property("mode").toInt(), 2);
  // isHidden() is asked because the dialog is not shown yet: isVisible() would be false for every
  // child, while isHidden() is true here only for a control that was hidden explicitly.
  EXPECT_TRUE(batch_->pauseBtn->isHidden());
  QStringList items;
  for (int i = 0; i < batch_->comboBox->count(); ++i) items << batch_->comboBox->itemText(i);
  // The list starts at 1, so index i means i + 1 images per set: index 2 is the default of 3, and
  // index 5 gives 6.
  EXPECT_EQ(items, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_TRUE(batch_->inputLineEdit->isReadOnly());
  EXPECT_EQ(batch_->cancelBox()->messageId(), 14);
  EXPECT_EQ(batch_->cancelBox()->text(), "Task is being cancelled...");
  EXPECT_FALSE(batch_->cancelBox()->isVisible());

  // The picture is taken only after the pending events have run, so that the layout and style work
  // posted by show() is in it.
  batch_->show();
  QCoreApplication::processEvents();
  const QImage ready = batch_->grab().toImage();
  // mkpath() also succeeds when the folder exists. The result of save() is not checked, so the
  // stored picture is a by-product and the checks below use the image in memory.
  QDir().mkpath(TARNWICK_GRAB_DIR);
  ready.save(QDir(TARNWICK_GRAB_DIR).filePath("batch_dialog_ready.png"));
  // The background's captions and the accent of the start button are drawn.
  EXPECT_NE(ready.pixelColor(30, 45), ready.pixelColor(300, 45));
  // The point (400, 395) lies inside the start button, which covers x from 395 and y from 390.
  // Bounds on red and blue, not an exact colour, leave room for small differences in drawing.
  const QColor start = ready.pixelColor(400, 395);
  EXPECT_GT(start.red(), 200);
  EXPECT_LT(start.blue(), 90);
}

// The choices as the dialog holds them: images per set, method, alignment, ghosts, formats and the
// settings panel's method and brightness.
QString choices(CBatch& batch) {
  const auto on = [](QAbstractButton* b) { return b->isChecked() ? "1" : "0"; };
  // The call with eight strings fills %1 to %8 in one pass, and the two later calls fill %9 and
  // %10. QString reads two-digit markers, so %10 is not taken for %1 followed by a zero.
  return QString("%1 ltb%2 lte%3 ftc%4 align%5 ghost%6 jpg%7 hdr%8 panel%9 brightness%10")
      .arg(batch.comboBox->currentText(), on(batch.ltbBt), on(batch.lteBt), on(batch.ftcBt), on(batch.alignBt),
           on(batch.Bt_Antighost), on(batch.saveJpgCheckBox), on(batch.saveHdrCheckBox))
      .arg(batch.settingsPanel()->currentMethod())
      .arg(batch.settingsPanel()->sliderOf(EPA_BRIGHTNESS)->value());
}

// Each choice is first moved away from its default, then initBatch() runs as it does for a
// showing. The stored folders are written before that call because it reads them from the
// settings.
TEST_F(BatchDialogTest, EveryShowingStartsOverFromTheDefaultsAndTheStoredFolders) {
  const QString defaults = "3 ltb1 lte0 ftc0 align1 ghost0 jpg1 hdr0 panel0 brightness0";
  EXPECT_EQ(choices(*batch_), defaults);
  batch_->comboBox->setCurrentIndex(5);
  batch_->ftcBt->setChecked(true);
  batch_->noAlignBt->setChecked(true);
  batch_->saveHdrCheckBox->setChecked(true);
  batch_->saveJpgCheckBox->setChecked(false);
  batch_->Bt_Antighost->setChecked(true);
  batch_->settingsPanel()->showMethodPanel(2);
  batch_->settingsPanel()->sliderOf(EPA_BRIGHTNESS)->setValue(40);
  batch_->label_8->setText(" 100%");
  batch_->startBtn->setEnabled(false);
  // This guards the test itself: if one of the changes above had not taken hold, the comparison
  // with the defaults after initBatch() would prove nothing about that choice.
  ASSERT_EQ(choices(*batch_), "6 ltb0 lte0 ftc1 align0 ghost1 jpg0 hdr1 panel2 brightness40");
  storeSession({{"lastIputpath", "/photos/in"}, {"lastOputpath", "/photos/out"}});
  batch_->initBatch();

  EXPECT_EQ(choices(*batch_), defaults);
  // Only the settings button of the checked method is usable. With ltb checked again that is
  // setBt_1, although ftc was checked just before.
  EXPECT_TRUE(batch_->setBt_1->isEnabled());
  EXPECT_FALSE(batch_->setBt_2->isEnabled());
  EXPECT_FALSE(batch_->setBt_3->isEnabled());
  EXPECT_EQ(batch_->inputLineEdit->text(), "/photos/in");
  EXPECT_EQ(batch_->outputLineEdit->text(), "/photos/out");
  EXPECT_EQ(buttons(*batch_), "start - -");
  // The label was set to " 100%" above, so its " 0%" comes from initBatch().
  EXPECT_EQ(shownProgress(*batch_), " 0%|0|0");
  EXPECT_TRUE(batch_->overwrite());
  EXPECT_EQ(batch_->jobChoices().mode, 3);
  EXPECT_FALSE(batch_->jobChoices().saveHdr);
}

TEST_F(BatchDialogTest, FolderChoosersRememberTheFolderAndStartAboveTheLastOne) {
  QList<tarnwick::SFileRequest> requests;
  QString answer;
  // The hook holds requests and answer by reference, so a later change to answer decides what the
  // next chooser returns. While answer is empty, the chooser counts as cancelled.
  tarnwick::setFileDialogHook([&](const tarnwick::SFileRequest& request) {
    requests << request;
    return tarnwick::SFileAnswer{answer, QString()};
  });
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

  // Without lastopenpath the chooser starts in the documents, whatever the last folder was.
  storeSession({{"lastIputpath", "/photos/trip/set1"}, {"lastOputpath", "/photos/results/set1"}});
  batch_->onOpenIputBrowse();
  // The size is asserted, not just expected, because requests[0] below needs the entry to exist.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].proposed, documents);
  EXPECT_EQ(requests[0].caption, "Open Folder");
  EXPECT_TRUE(requests[0].folder);
  // Cancelled: nothing changes.
  batch_->initBatch();
  // initBatch() reads the folder back from the settings, so this shows that the cancelled chooser
  // left the stored key alone and not merely the text box.
  EXPECT_EQ(batch_->inputLineEdit->text(), "/photos/trip/set1");

  // With lastopenpath (any value) it starts above the folder chosen last.
  storeSession({{"lastopenpath", ""}});
  batch_->onOpenIputBrowse();
  batch_->onOpenOutputBrowse();
  ASSERT_EQ(requests.size(), 3);
  // The start folder is the parent of the stored one, with input and output kept apart:
  // "/photos/trip/set1" gives "/photos/trip", and "/photos/results/set1" gives "/photos/results".
  EXPECT_EQ(requests[1].proposed, "/photos/trip");
  EXPECT_EQ(requests[2].proposed, "/photos/results");

  answer = output_;
  // Start is switched off first so that the check below can show that choosing a folder turns it
  // on again.
  batch_->startBtn->setEnabled(false);
  batch_->onOpenOutputBrowse();
  EXPECT_EQ(batch_->outputLineEdit->text(), output_);
  // With the cursor at 0 a path longer than the box shows its beginning; setText() alone would
  // leave the cursor at the end.
  EXPECT_EQ(batch_->outputLineEdit->cursorPosition(), 0);
  EXPECT_TRUE(batch_->startBtn->isEnabled());
  batch_->initBatch();
  EXPECT_EQ(batch_->outputLineEdit->text(), output_);
  // The chosen output folder replaced its own key only, and the input folder stored earlier is
  // still read.
  EXPECT_EQ(batch_->inputLineEdit->text(), "/photos/trip/set1");
}

TEST_F(BatchDialogTest, StartChecksRefuseInOrderAndLeaveEverythingAsItWas) {
  const QString link = home_.filePath("link");
  ASSERT_TRUE(QFile::link(input_, link));
  const QString folderOfTwo = home_.filePath("two");
  QDir().mkpath(folderOfTwo);
  touch(folderOfTwo, {"a.jpg", "b.jpg"});
  const QString mixed = home_.filePath("mixed");
  QDir().mkpath(mixed);
  // Five files are enough for a set of three, so the count check passes. In name order the
  // suffixes are jpg, png, tif, jpg, png, with no three alike in a row, so the job has no set to
  // run.
  touch(mixed, {"a.jpg", "b.png", "c.tif", "d.jpg", "e.png"});
  touch(input_, {"a1.jpg", "a2.jpg", "a3.jpg"});
  const QString file = QDir(input_).filePath("a1.jpg");

  // Each row spoils one thing and keeps the folders and format otherwise usable. The four rows for
  // the same folder show that paths are compared by the place they lead to and not by their text:
  // a slash, a link and a ".." are all resolved.
  const struct {
    const char* situation;
    QString input;
    QString output;
    bool jpeg;
    const char* message;
  } cases[] = {
      {"no input folder", "", output_, true, "message 17"},
      {"input folder missing", home_.filePath("gone"), output_, true, "message 17"},
      {"output folder missing", input_, home_.filePath("gone"), true, "message 18"},
      {"no format", input_, output_, false, "message 19"},
      {"the same folder", input_, input_, true, "message 20"},
      {"the same folder with a slash", input_, input_ + "/", true, "message 20"},
      {"the same folder through a link", input_, link, true, "message 20"},
      {"the same folder through ..", input_, input_ + "/../input", true, "message 20"},
      {"fewer files than a set", folderOfTwo, output_, true, "message 16"},
      {"a file for a folder", file, output_, true, "message 16"},
      {"no set of one suffix", mixed, output_, true, "message 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    // The recorded dialogs are emptied for each row, since the check below expects exactly one
    // message and would also count those of earlier rows.
    dialogs_.clear();
    useFolders(c.input, c.output);
    batch_->saveJpgCheckBox->setChecked(c.jpeg);
    batch_->onStartBatch();
    EXPECT_EQ(messages(), QStringList{c.message});
    // A refused start leaves Start enabled, so the user can correct the choice and try again
    // without changing an option first.
    EXPECT_EQ(buttons(*batch_), "start - -");
    EXPECT_TRUE(jobControlsEnabled(*batch_));
    EXPECT_EQ(batch_->inputLineEdit->text(), c.input);
    EXPECT_FALSE(g_pIPClient->isBatchRunning());
  }

  // A result of the job exists and the user keeps it: no job, and the next start asks again.
  touch(output_, {"a1And2More.jpg"});
  // The input folder holds a1.jpg, a2.jpg and a3.jpg, one set of three. Its result is named after
  // a1 plus the two others, a1And2More.jpg, which is the file just placed in the output folder.
  useFolders(input_, output_);
  batch_->saveJpgCheckBox->setChecked(true);
  answerDialogs(DialogAnswer::No);
  dialogs_.clear();
  batch_->onStartBatch();
  EXPECT_EQ(messages(), QStringList{"message 9"});
  EXPECT_EQ(buttons(*batch_), "start - -");
  // The answer No is not kept as a choice: overwrite() still gives its starting value.
  EXPECT_TRUE(batch_->overwrite());
  EXPECT_FALSE(g_pIPClient->isBatchRunning());

  // A disabled start does nothing.
  dialogs_.clear();
  batch_->startBtn->setEnabled(false);
  // The slot is called directly, which a click on a disabled button could not do, so the check for
  // a disabled Start has to be in onStartBatch() itself.
  batch_->onStartBatch();
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BatchDialogTest, PlannedResultsAreNamedAfterEachSetsFirstFile) {
  useFolders(input_, output_);
  // The 3 is not the number of images per set, which comes from the combo box. With one image
  // chosen below, 3 still finds p.qAnd0More.jpg, while 1 does not, so this argument selects how
  // results are named.
  const auto exists = [&](const QStringList& firsts) { return batch_->outputExists(3, firsts); };
  EXPECT_FALSE(exists({"a1.jpg", "b1.jpg"}));
  touch(output_, {"b1And2More.jpg"});
  // One existing result among the planned ones is enough: a1And2More.jpg is not there, but
  // b1And2More.jpg is. Asked about a1 alone, the answer is no again.
  EXPECT_TRUE(exists({"a1.jpg", "b1.jpg"}));
  EXPECT_FALSE(exists({"a1.jpg"}));
  // With both formats an existing HDR result alone is enough; without HDR it is not looked for.
  touch(output_, {"a1And2More.hdr"});
  batch_->saveHdrCheckBox->setChecked(true);
  EXPECT_TRUE(exists({"a1.jpg"}));
  batch_->saveHdrCheckBox->setChecked(false);
  EXPECT_FALSE(exists({"a1.jpg"}));
  // One image per set, and a name with dots: everything before the last dot.
  batch_->comboBox->setCurrentIndex(0);
  touch(output_, {"p.qAnd0More.jpg"});
  EXPECT_TRUE(exists({"p.q.png"}));
  EXPECT_FALSE(batch_->outputExists(1, {"p.q.png"}));
}

// The first number of a message is the set's index from 0, the second the total and the fifth the
// sets done. "1,3,0,0,1" gives 2 of 3, cut down to 66 percent, and 66 percent of the full 266
// pixels is 175.
TEST_F(BatchDialogTest, ProgressMovesTheLabelAndBothBarsAndTheLastSetEndsTheJob) {
  const struct {
    const char* message;
    const char* shown;
  } steps[] = {{"0,3,0,0,0", " 33%|33|87"}, {"1,3,0,0,1", " 66%|66|175"}, {"2,3,0,0,3", " 100%|100|266"}};
  for (const auto& step : steps) {
    batch_->onBatchProcessDeal(step.message, CBatch::kBatchRequest);
    EXPECT_EQ(shownProgress(*batch_), step.shown) << step.message;
  }
  // Only the message of the last index reports the end; the two before it moved the bars without
  // opening a dialog.
  EXPECT_EQ(messages(), QStringList{"message 8"});
  EXPECT_EQ(buttons(*batch_), "- - -");
  EXPECT_TRUE(jobControlsEnabled(*batch_));
  // Finished: Start does nothing until an option changes; a radio button already checked is none,
  // a format box unchecked and checked again is one.
  batch_->onStartBatch();
  EXPECT_EQ(messages(), QStringList{"message 8"});
  // alignBt is checked by default, so setting it again emits no toggled signal and Start stays
  // off.
  batch_->alignBt->setChecked(true);
  EXPECT_FALSE(batch_->startBtn->isEnabled());
  batch_->saveJpgCheckBox->setChecked(false);
  batch_->saveJpgCheckBox->setChecked(true);
  EXPECT_TRUE(batch_->startBtn->isEnabled());

  // Fewer sets done than found: the job ended with errors.
  CBatch& other = newDialog();
  // The first dialog's message 8 is dropped here so that the list holds only what the second
  // dialog reports.
  dialogs_.clear();
  other.onBatchProcessDeal("2,3,0,0,2", CBatch::kBatchRequest);
  EXPECT_EQ(messages(), QStringList{"message 13"});
  // Progress counts sets handled and not sets that succeeded, so it reaches 100 percent although
  // the last message reports 2 of 3 done.
  EXPECT_EQ(shownProgress(other), " 100%|100|266");
}

TEST_F(BatchDialogTest, MessagesWithoutATotalOrWithoutTheSetsDoneChangeNothing) {
  // A total of zero or below gives no percentage to show. The other messages have four fields, six
  // fields, none at all or a first field that is no number; exactly five numbers are needed. The
  // same dialog takes them one after another, so a change by one would show at once.
  for (const char* message : {"0,0,0,0,0", "0,-2,0,0,0", "1,3,0,0", "1,3,0,1", "", "x,3,0,0,1", "0,3,0,0,0,7"}) {
    batch_->onBatchProcessDeal(message, CBatch::kBatchRequest);
    EXPECT_EQ(shownProgress(*batch_), " 0%|0|0") << message;
  }
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(buttons(*batch_), "start - -");
}

TEST_F(BatchDialogTest, SettingsButtonsOpenThePanelOnTheirMethodAndAnOptionEnablesStart) {
  batch_->lteBt->setChecked(true);
  EXPECT_TRUE(batch_->setBt_2->isEnabled());
  EXPECT_FALSE(batch_->setBt_1->isEnabled());
  // Checking lteBt was itself an option change, so Start is switched off here to see what the
  // settings panel does to it.
  batch_->startBtn->setEnabled(false);
  // No method has the number -1, so a callback that never ran would fail the check below.
  int shownMethod = -1;
  // The callback has to be set up before the click, because the modal panel keeps the click from
  // returning until it is closed. It notes the method and confirms, which lets the test go on.
  tarnwick::test::whenModal([&] {
    shownMethod = batch_->settingsPanel()->currentMethod();
    batch_->settingsPanel()->onOkDeal();
  });
  QTest::mouseClick(batch_->setBt_2, Qt::LeftButton);
  EXPECT_EQ(shownMethod, 1);
  // No slider was moved in the panel, so confirming it is enough to enable Start.
  EXPECT_TRUE(batch_->startBtn->isEnabled());
  // Every option change enables Start, the number of images per set too.
  batch_->startBtn->setEnabled(false);
  batch_->comboBox->setCurrentIndex(4);
  EXPECT_TRUE(batch_->startBtn->isEnabled());
}

TEST_F(BatchDialogTest, MovesByItsTopStripAndIgnoresEscape) {
  batch_->show();
  // A drag counts only when it begins in the top strip with no modifier key held: y = 12 is inside
  // and y = 45 below it. From (100, 100), the offset (-20, 15) leads to (80, 115).
  const struct {
    int y;
    Qt::KeyboardModifiers modifiers;
    bool moves;
  } cases[] = {{12, Qt::NoModifier, true}, {45, Qt::NoModifier, false}, {12, Qt::ControlModifier, false}};
  for (const auto& c : cases) {
    batch_->move(100, 100);
    EXPECT_EQ(tarnwick::test::dragWindow(*batch_, QPoint(300, c.y), QPoint(-20, 15), c.modifiers),
              c.moves ? QPoint(80, 115) : QPoint(100, 100))
        << c.y;
  }
  // QDialog closes on Escape by default, so the dialog has to catch the key for this to hold.
  QTest::keyClick(batch_, Qt::Key_Escape);
  EXPECT_TRUE(batch_->isVisible());
  batch_->closeBtn->click();
  EXPECT_FALSE(batch_->isVisible());
}

// The dialog's own look (its folder boxes, labels and combo box) stays on its own controls: a folder
// chooser opened from it is dressed as everywhere else in the program.
TEST_F(BatchDialogTest, AFolderChooserOpenedFromTheDialogKeepsTheProgramsLook) {
  const tarnwick::testing::ScopedProgramStyleSheet sheet;
  ASSERT_TRUE(sheet.loaded());
  // The chooser is forced to Qt's own widgets, because a native one has no children with these
  // names to measure. Polishing applies the style sheet without showing the window. Height hints
  // change with padding and borders, and the label's font with its own rule, so the string reveals
  // a foreign style.
  const auto dressed = [](QFileDialog& chooser) {
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.ensurePolished();
    for (QWidget* child : chooser.findChildren<QWidget*>()) child->ensurePolished();
    const auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto* lookIn = chooser.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    const auto* label = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return QString("%1 %2 %3")
        .arg(name->sizeHint().height())
        .arg(lookIn->sizeHint().height())
        .arg(label->font().toString())
        .toStdString();
  };
  QFileDialog alone;
  // A child window inherits its parent's style sheet, so only this chooser could pick up rules
  // from the dialog. The one without a parent shows the program's look alone.
  QFileDialog fromBatch(batch_);
  EXPECT_EQ(dressed(fromBatch), dressed(alone));
}

}  // namespace
}  // namespace batch_testing
