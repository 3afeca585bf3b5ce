/*
 * Drives CAlignmentDlg without a user: scripted modal answers stand in for the buttons, and
 * synthetic mouse events stand in for dragging. The dialog keeps its two options apart from its
 * check boxes, and the tests compare both before and after exec() to show when one is copied to
 * the other. The rest covers the label's image count and moving the window by its background.
 */
#include "alignment_dlg.h"
#include "main_window_fixture.h"

#include <QMouseEvent>

namespace {

using MergeOptionsTest = mainwindow_testing::MainWindowTest;
using tarnwick::DialogAnswer;

TEST_F(MergeOptionsTest, OptionsChangeOnlyThroughOkAndTheSetters) {
  // On OK the result follows the boxes, otherwise the stored values stay. In the second row
  // false/true is stored, but the untouched boxes still show on/off, so OK gives true/false.
  const struct {
    const char* name;
    bool storedAlign, storedGhost;  // what the chooser handed over before
    bool boxAlign, boxGhost;        // what the user leaves in the boxes; null: untouched
    bool touchBoxes;
    DialogAnswer answer;
    int result;
    bool align, ghost;
  } cases[] = {
      {"fresh dialog, OK", true, true, true, false, false, DialogAnswer::Ok, 1, true, false},
      {"chooser's choices, untouched boxes, OK", false, true, true, false, false, DialogAnswer::Ok, 1, true, false},
      {"boxes changed, OK", true, true, false, true, true, DialogAnswer::Ok, 1, false, true},
      {"boxes changed, cancel", false, false, true, true, true, DialogAnswer::Cancel, 0, false, false},
      {"align off stored, Escape", false, true, true, false, false, DialogAnswer::Escape, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAlignmentDlg dialog(nullptr);
    // A new dialog starts with deghosting stored as true while its box is clear, so an answer
    // other than OK can return a value the boxes never showed.
    EXPECT_TRUE(dialog.alignment() && dialog.deghosting());
    EXPECT_TRUE(dialog.alignmentCheckBox->isChecked());
    EXPECT_FALSE(dialog.deghostingCheckBox->isChecked());
    dialog.setAlignment(c.storedAlign);
    dialog.setDeghosting(c.storedGhost);
    // The setters leave the boxes alone.
    EXPECT_TRUE(dialog.alignmentCheckBox->isChecked());
    EXPECT_FALSE(dialog.deghostingCheckBox->isChecked());
    if (c.touchBoxes) {
      dialog.alignmentCheckBox->setChecked(c.boxAlign);
      dialog.deghostingCheckBox->setChecked(c.boxGhost);
      // A click on a box is no choice yet.
      EXPECT_EQ(dialog.alignment(), c.storedAlign);
    }
    // Set before exec(), which runs the dialog modally and needs its answer ready; the scope ends
    // with each case.
    tarnwick::ScopedModalHook answer([&c](QDialog&) { return c.answer; });
    EXPECT_EQ(dialog.exec(), c.result);
    EXPECT_EQ(dialog.alignment(), c.align);
    EXPECT_EQ(dialog.deghosting(), c.ghost);
  }
}

TEST_F(MergeOptionsTest, TheLabelCountsTheImagesToMerge) {
  CAlignmentDlg dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Merge");
  for (int count : {2, 4, 12}) {
    dialog.setSelectImageNum(count);
    EXPECT_EQ(dialog.selectImageNum->text(), QString("Select %1 images").arg(count));
  }
}

TEST_F(MergeOptionsTest, TheBackgroundMovesTheWindowUntilAButtonIsPressed) {
  CAlignmentDlg dialog(nullptr);
  // Sends no release, so the drag is still under way when the lambda returns.
  const auto drag = [&dialog](QPoint press, QPoint by) {
    QMouseEvent down(QEvent::MouseButtonPress, press, dialog.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &down);
    QMouseEvent move(QEvent::MouseMove, press + by, dialog.mapToGlobal(press) + by, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
  };
  dialog.move(50, 50);
  drag({10, 150}, {30, 20});
  EXPECT_EQ(dialog.pos(), QPoint(80, 70));
  // Pressing a button ends the drag: the next move leaves the window where it is.
  emit dialog.pushButton_2->pressed();
  // This move still reports the left button as held, so only the dialog's own state can keep the
  // window in place.
  QMouseEvent move(QEvent::MouseMove, {60, 60}, dialog.mapToGlobal(QPoint(60, 60)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &move);
  EXPECT_EQ(dialog.pos(), QPoint(80, 70));
}

}  // namespace
