#include "settings_path.h"
#include "update_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSeparator(58, '-');

class UpdateDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "update_dlg_test";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void SetUp() override { settingsPath = dir_.filePath("tarnwick.ini"); }

  QString write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  static QString notes(const CUpdateDlg& dialog) {
    return dialog.findChild<QPlainTextEdit*>("updateTextEdit")->toPlainText();
  }
  static QString question(const CUpdateDlg& dialog) {
    return dialog.findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText();
  }
  static QSize pictureSize(const CUpdateDlg& dialog) {
    return dialog.findChild<QLabel*>("ImagesWidget")->pixmap(Qt::ReturnByValue).size();
  }

  QTemporaryDir dir_;
};

TEST_F(UpdateDialog, ShowsTheNotesOfEveryRecordAndTheNewestVersion) {
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString picturePath = dir_.filePath("tarnwick2.1.0.png");
  ASSERT_TRUE(picture.save(picturePath));
  const QByteArray notes1 = QFile::encodeName(write("n1.txt", "First notes.")),
                   notes3 = QFile::encodeName(write("n3.txt", "Third notes."));

  CUpdateDlg none(nullptr, false);
  none.setUpdateInfo({});
  EXPECT_EQ(notes(none), kSeparator);
  EXPECT_EQ(question(none), "Version V is now available. Update to the newest version?");

  CUpdateDlg one(nullptr, false);
  one.setUpdateInfo({{"2.0.0", notes1, QFile::encodeName(picturePath)}});
  EXPECT_EQ(notes(one), kSeparator + "\nVersion2.0.0:\nFirst notes.\n" + kSeparator);
  EXPECT_EQ(question(one), "Version V2.0.0 is now available. Update to the newest version?");
  EXPECT_EQ(pictureSize(one), QSize(30, 20));

  // The second record's notes are missing; the last one's picture is no image.
  CUpdateDlg three(nullptr, false);
  three.setUpdateInfo({{"2.0.0", notes1, QFile::encodeName(picturePath)},
                       {"2.1.0", QFile::encodeName(dir_.filePath("missing.txt")), ""},
                       {"2.2.0", notes3, QFile::encodeName(write("broken.png", "not an image"))}});
  EXPECT_EQ(notes(three), kSeparator + "\nVersion2.0.0:\nFirst notes.\n" + kSeparator + "\nVersion2.1.0:\n\n" +
                              kSeparator + "\nVersion2.2.0:\nThird notes.\n" + kSeparator);
  EXPECT_EQ(question(three), "Version V2.2.0 is now available. Update to the newest version?");
  EXPECT_NE(pictureSize(three), QSize(30, 20));
}

TEST_F(UpdateDialog, OnlyTheKeypadEnterAnswersFromTheKeyboard) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool answered;
  } cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, false},
      {Qt::Key_Return, Qt::NoModifier, false},
      {Qt::Key_Backspace, Qt::NoModifier, false},
      {Qt::Key_Enter, Qt::KeypadModifier, true},
  };
  for (const auto& c : cases) {
    CUpdateDlg dialog(nullptr, false);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key(c.key), c.modifiers);
    EXPECT_EQ(dialog.isVisible(), !c.answered) << c.key;
    EXPECT_EQ(dialog.result(), c.answered ? QDialog::Accepted : QDialog::Rejected) << c.key;
    EXPECT_EQ(dialog.getResult(), c.answered ? 1 : 0) << c.key;
  }
}

TEST_F(UpdateDialog, ButtonsAnswerAndTheBoxWritesAtOnce) {
  const struct {
    const char* button;
    int result;
    QDialog::DialogCode code;
  } cases[] = {{"updateButton", 1, QDialog::Accepted}, {"cancelButton", -1, QDialog::Rejected}, {"pushButton", 0, QDialog::Rejected}};
  for (const auto& c : cases) {
    CUpdateDlg dialog(nullptr, false);
    dialog.show();
    dialog.findChild<QPushButton*>(c.button)->click();
    EXPECT_FALSE(dialog.isVisible()) << c.button;
    EXPECT_EQ(dialog.result(), c.code) << c.button;
    EXPECT_EQ(dialog.getResult(), c.result) << c.button;
  }

  CUpdateDlg dialog(nullptr, false);
  auto* box = dialog.findChild<QCheckBox*>("checkBox");
  const auto stored = [] { return QSettings(settingsPath, QSettings::IniFormat).value("qorzusession/updateDlgShowAgain"); };
  box->setChecked(true);
  EXPECT_EQ(stored().toString(), "false");
  box->setChecked(false);
  EXPECT_EQ(stored().toString(), "true");

  CUpdateDlg fromMenu(nullptr, true);
  fromMenu.show();
  EXPECT_FALSE(fromMenu.findChild<QCheckBox*>("checkBox")->isVisible());
  EXPECT_FALSE(fromMenu.findChild<QLineEdit*>("lineEdit")->isVisible());
}

}  // namespace
