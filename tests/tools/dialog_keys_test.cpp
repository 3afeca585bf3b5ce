// Keys in the main window's dialogs: Enter presses the button that confirms, Escape rejects.
#include "main_window_fixture.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace mainwindow_testing {
namespace {

struct SKeyCase {
  const char* dialog;   // the dialog's object name
  const char* confirm;  // the object name of the button Enter presses
};

TEST_F(MainWindowTest, EnterConfirmsAndEscapeRejectsEveryDialogOfTheWindow) {
  const SKeyCase cases[] = {
      {"MergeHDRWidget", "startMergeHDRPushButton"},  // Create HDR
      {"Alignment", "pushButton"},                    // merge options
      {"EffectWidget", "pushButton_apply"},
      {"SettingsDialog", "okButton"},
  };
  CMainWindow& window = newWindow();
  for (const SKeyCase& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto* dialog = window.findChild<QDialog*>(c.dialog);
    ASSERT_NE(dialog, nullptr);
    auto* confirm = dialog->findChild<QPushButton*>(c.confirm);
    ASSERT_NE(confirm, nullptr);
    // Only the keys' road is under test, not what the button then does.
    QObject::disconnect(confirm, &QAbstractButton::clicked, nullptr, nullptr);
    dialog->show();
    confirm->setEnabled(true);
    QSignalSpy clicks(confirm, &QAbstractButton::clicked);
    QSignalSpy rejections(dialog, &QDialog::rejected);

    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(dialog->isVisible());

    // A disabled button is not pressed by Enter either.
    confirm->setEnabled(false);
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(rejections.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
  }
}

}  // namespace
}  // namespace mainwindow_testing
