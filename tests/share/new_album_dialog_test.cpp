// The new-album dialog: a name of at most 30 characters, cut where it was typed or pasted.
#include "new_album_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "register_resources.h"

namespace {

// Called first in each test, since a widget cannot be created without a QApplication. The object
// is made once and shared by the tests; its argc and argv are static because it goes on referring
// to them.
QApplication& application() {
  static int argc = 1;
  static char name[] = "share_dialog_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    tarnwick::registerResources();
    return created;
  }();
  return *app;
}

// textCursor() returns a copy, so the moved cursor has to be set back on the field.
void placeCursor(QTextEdit& field, int position) {
  QTextCursor cursor = field.textCursor();
  cursor.setPosition(position);
  field.setTextCursor(cursor);
}

TEST(NewAlbumDialog, TheThirtyFirstCharacterIsDroppedAndAPasteIsCutAtTheCursor) {
  application();
  CNewAlbumDialog dialog(nullptr);
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.size(), QSize(267, 122));
  // 26 letters and 4 digits fill the name to exactly 30; the next key must change neither the text
  // nor the cursor.
  QTest::keyClicks(dialog.nameStr, QStringLiteral("abcdefghijklmnopqrstuvwxyz1234"));
  ASSERT_EQ(dialog.albumName().size(), 30);
  QTest::keyClick(dialog.nameStr, Qt::Key_5);
  EXPECT_EQ(dialog.albumName(), QStringLiteral("abcdefghijklmnopqrstuvwxyz1234"));
  EXPECT_EQ(dialog.nameStr->textCursor().position(), 30);

  // Ten characters pasted into the middle of a 25-character name: the first five stay.
  dialog.nameStr->setPlainText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
  // There is room for 30 - 25 = 5 characters, so "01234" goes in at 10 and the cursor ends at 15.
  // The old tail up to Y must survive, which a plain cut at the end of the text would lose.
  placeCursor(*dialog.nameStr, 10);
  QApplication::clipboard()->setText(QStringLiteral("0123456789"));
  dialog.nameStr->paste();
  EXPECT_EQ(dialog.albumName(), QStringLiteral("ABCDEFGHIJ01234KLMNOPQRSTUVWXY"));
  EXPECT_EQ(dialog.nameStr->textCursor().position(), 15);

  // A character of two code units at the cut goes whole.
  dialog.nameStr->setPlainText(QString(29, QLatin1Char('x')));
  placeCursor(*dialog.nameStr, 29);
  // The four bytes are one character that QString stores as two code units, so the text would
  // reach 29 + 1 + 2 = 32. Dropping one unit too few would leave half a character behind.
  dialog.nameStr->insertPlainText(QStringLiteral("y") + QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(dialog.albumName(), QString(29, QLatin1Char('x')) + QStringLiteral("y"));
}

TEST(NewAlbumDialog, OkAcceptsAndCancelOrEscapeReject) {
  application();
  const struct {
    tarnwick::DialogAnswer answer;
    int result;
  } cases[] = {{tarnwick::DialogAnswer::Ok, QDialog::Accepted},
               {tarnwick::DialogAnswer::Cancel, QDialog::Rejected},
               {tarnwick::DialogAnswer::Escape, QDialog::Rejected}};
  for (const auto& c : cases) {
    // The callback fills in the name and gives the answer in place of a user while exec() runs.
    // The hook lives for one round of the loop, so each case brings its own answer.
    const tarnwick::ScopedModalHook hook([&](QDialog& dialog) {
      static_cast<CNewAlbumDialog&>(dialog).nameStr->setPlainText(QStringLiteral("Summer"));
      return c.answer;
    });
    CNewAlbumDialog dialog(nullptr);
    EXPECT_EQ(dialog.exec(), c.result);
    // The name stays readable after the dialog has closed, even when it was rejected.
    EXPECT_EQ(dialog.albumName(), QStringLiteral("Summer"));
  }
}

}  // namespace
