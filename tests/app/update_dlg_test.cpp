/*
 * Drives the update dialog as a user would and checks what it shows and answers. The fixture
 * creates one QApplication for the suite, gives each test its own temporary directory and points
 * the shared settingsPath into it before a dialog is built. Tests write notes and pictures there,
 * hand their paths over in setUpdateInfo, and read the outcome back from child widgets found by
 * object name. The later tests send keys and clicks and compare visibility, the QDialog result and
 * getResult.
 */
#include "settings_path.h"
#include "update_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

const QString kSeparator(58, '-');

// A small PNG whose header declares `width` x `height` pixels.
QByteArray pngDeclaring(quint32 width, quint32 height) {
  // One real pixel keeps the file tiny whatever size the header is made to declare.
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The header chunk's data starts after the signature, length and type; its CRC follows it.
  for (int i = 0; i < 4; ++i) {
    // PNG stores both sizes as big-endian 32-bit numbers, the width at offset 8 + 4 + 4 = 16 and
    // the height at 20. For 23000, which is 0x59D8, the loop writes 00 00 59 D8.
    png[16 + i] = char(width >> (24 - 8 * i));
    png[20 + i] = char(height >> (24 - 8 * i));
  }
  // The checksum covers the 4 type bytes and the 13 data bytes, so 17 bytes from offset 12, and is
  // stored right behind them at 29. With the old value left in place the header would count as
  // corrupt, and the declared size would not be what is tested.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = char(crc >> (24 - 8 * i));
  return png;
}

class UpdateDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv for as long as it lives, so they must be
    // static. Widgets cannot be built before it exists.
    static int argc = 1;
    static char name[] = "update_dlg_test";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void SetUp() override { settingsPath = dir_.filePath("tarnwick.ini"); }

  // The file is closed when the local QFile goes out of scope, so the bytes are complete before a
  // dialog opens the returned path.
  QString write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  static QString notes(const CUpdateDlg& dialog) {
    // The lookup goes by object name and type. A widget renamed in the dialog yields a null
    // pointer here and crashes the test instead of failing an expectation.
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
  // An empty list still leaves one separator, and the question has an empty version after the V.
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
  // The first record has a valid 30 x 20 picture, so this size would mean that it was shown in
  // place of the last record's.
  EXPECT_NE(pictureSize(three), QSize(30, 20));
}

// What a hostile server could once leave behind: 1,100 versions with 1 MB of notes each, and a
// picture declaring 23000 x 23000 pixels. The dialog shows every version, reads 64 KiB of each
// notes file and 8 MiB in all, the newest first, and turns the picture down by its header.
TEST_F(UpdateDialog, ReadsBoundedNotesAndChecksThePicturesSizeBeforeDecoding) {
  const QByteArray bigNotes = QFile::encodeName(write("notes.txt", QByteArray(1 << 20, 'n')));
  const QByteArray huge = QFile::encodeName(write("huge.png", pngDeclaring(23000, 23000)));
  // Confirms that the forged header is accepted. Otherwise the picture might be refused for being
  // unreadable and not for its size.
  ASSERT_EQ(QImageReader(QString::fromLocal8Bit(huge)).size(), QSize(23000, 23000));
  UpdateInfoList list;
  for (int i = 1; i <= 1100; ++i) list.append({"2.0." + QByteArray::number(i), bigNotes, huge});
  CUpdateDlg dialog(nullptr, false);
  dialog.setUpdateInfo(list);
  const QString shown = notes(dialog);
  EXPECT_EQ(shown.count("\nVersion"), 1100);
  EXPECT_TRUE(shown.startsWith(kSeparator + "\nVersion2.0.1:\n\n" + kSeparator));
  // The newest 128 versions' notes fill the 8 MiB.
  EXPECT_TRUE(shown.contains("\nVersion2.0.972:\n\n" + kSeparator));
  // 8 MiB divided by 64 KiB is 128, and 1100 - 128 = 972, so 2.0.972 is the last version with
  // empty notes and 2.0.973 the first with text.
  EXPECT_TRUE(shown.contains("\nVersion2.0.973:\nnnnn"));
  EXPECT_TRUE(shown.endsWith("\nVersion2.0.1100:\n" + QString(64 * 1024, 'n') + "\n" + kSeparator));
  // The allowance of 100 characters a version covers the heading, line breaks and separator, at
  // most 77 here.
  EXPECT_LE(shown.size(), 8 * 1024 * 1024 + 1100 * 100);
  EXPECT_EQ(question(dialog), "Version V2.0.1100 is now available. Update to the newest version?");
  EXPECT_NE(pictureSize(dialog), QSize(23000, 23000));

  // A picture within the limit is shown.
  const QByteArray fits = QFile::encodeName(write("fits.png", pngDeclaring(1, 1)));
  CUpdateDlg small(nullptr, false);
  small.setUpdateInfo({{"2.0.0", bigNotes, fits}});
  EXPECT_EQ(pictureSize(small), QSize(1, 1));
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
    // An unanswered dialog has the result Rejected as well, so only its staying visible shows that
    // Escape did not close it.
    EXPECT_EQ(dialog.isVisible(), !c.answered) << c.key;
    EXPECT_EQ(dialog.result(), c.answered ? QDialog::Accepted : QDialog::Rejected) << c.key;
    EXPECT_EQ(dialog.getResult(), c.answered ? 1 : 0) << c.key;
  }
}

TEST_F(UpdateDialog, ButtonsAnswerAndTheBoxWritesAtOnce) {
  // The result code is the same for cancelButton and pushButton. getResult tells them apart: -1
  // for the first, and 0, the value of an unanswered dialog, for the second.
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
  // Looks the key up anew at each call, so each toggle is checked without the dialog being closed.
  // The stored value is the inverse of the box: checked gives "false".
  const auto stored = [] { return QSettings(settingsPath, QSettings::IniFormat).value("qorzusession/updateDlgShowAgain"); };
  box->setChecked(true);
  EXPECT_EQ(stored().toString(), "false");
  box->setChecked(false);
  EXPECT_EQ(stored().toString(), "true");

  CUpdateDlg fromMenu(nullptr, true);
  // A child of a hidden window is never visible, so without show() the two checks below would pass
  // whatever the dialog does.
  fromMenu.show();
  EXPECT_FALSE(fromMenu.findChild<QCheckBox*>("checkBox")->isVisible());
  EXPECT_FALSE(fromMenu.findChild<QLineEdit*>("lineEdit")->isVisible());
}

}  // namespace
