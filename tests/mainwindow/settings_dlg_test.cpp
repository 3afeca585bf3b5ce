// The preferences dialog: the stored values or their defaults, its picture form, and moving it by its
// title band.
#include "main_window_fixture.h"

#include "settings_dlg.h"
#include "settings_path.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace mainwindow_testing {
namespace {

using SettingsDlgTest = MainWindowTest;

// Builds the preferences dialog afresh for each check and reads its public controls. The first
// test writes an ini file before the dialog is constructed, since the dialog takes its selections
// from there, and expects the defaults for values that are missing or outside a list. The others
// check the fixed layout and send mouse events to see when the frameless window follows the
// pointer.
TEST_F(SettingsDlgTest, ShowsTheDefaultsOrTheStoredValuesWithinTheirLists) {
  struct SCase {
    const char* name;
    QVariant quality, colorSpace, intent;  // stored values; invalid: not stored
    const char* shownQuality;
    const char* shownColorSpace;
    const char* shownIntent;
  } const cases[] = {
      {"nothing stored", {}, {}, {}, "High", "sRGB", "Perceptual"},
      {"stored", 0, 2, 3, "Low", "ProPhoto", "Absolute Colorimetric"},
      {"outside the lists", 3, -1, 7, "High", "sRGB", "Perceptual"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the previous case stored; otherwise "nothing stored" would depend on the order
    // of the cases.
    QFile::remove(settingsPath);
    {
      // The inner block destroys this object before the dialog is built, which writes the values
      // to the file.
      QSettings settings(settingsPath, QSettings::IniFormat);
      const std::pair<const char*, QVariant> keys[] = {
          {"qorzusession/quality", c.quality}, {"qorzusession/colorspce", c.colorSpace}, {"qorzusession/intent", c.intent}};
      // An invalid QVariant leaves its key out altogether, which is not the same as storing a bad
      // value.
      for (const auto& [key, value] : keys)
        if (value.isValid()) settings.setValue(key, value);
    }
    CSettingsDlg dialog(nullptr);
    EXPECT_EQ(dialog.qualityComboBox->currentText(), c.shownQuality);
    EXPECT_EQ(dialog.colorSpaceComboBox->currentText(), c.shownColorSpace);
    EXPECT_EQ(dialog.intentComboBox->currentText(), c.shownIntent);
  }
}

TEST_F(SettingsDlgTest, IsAFramelessPictureDialogWithItsControlsInPlace) {
  CSettingsDlg dialog(nullptr);
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.size(), QSize(520, 295));
  EXPECT_EQ(dialog.windowTitle(), "Preferences");
  EXPECT_EQ(dialog.qualityComboBox->geometry(), QRect(144, 84, 343, 23));
  EXPECT_EQ(dialog.colorSpaceComboBox->geometry(), QRect(144, 176, 343, 23));
  EXPECT_EQ(dialog.intentComboBox->geometry(), QRect(144, 209, 343, 23));
  EXPECT_EQ(dialog.okButton->geometry(), QRect(324, 264, 67, 23));
  EXPECT_EQ(dialog.cancelButton->geometry(), QRect(411, 264, 67, 23));
  EXPECT_TRUE(dialog.okButton->isDefault());
  EXPECT_EQ(dialog.okButton->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(dialog.intentComboBox->count(), 4);
}

// The band is the top 30 rows: a press at y = 29 drags the dialog, one at y = 30 does not. It also
// takes the left button with no modifier key held.
TEST_F(SettingsDlgTest, MovesOnlyWhenDraggedByItsTitleBand) {
  struct SCase {
    int y;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool moves;
  } const cases[] = {
      {29, Qt::LeftButton, Qt::NoModifier, true},
      {30, Qt::LeftButton, Qt::NoModifier, false},
      {10, Qt::RightButton, Qt::NoModifier, false},
      {10, Qt::LeftButton, Qt::ShiftModifier, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.y);
    CSettingsDlg dialog(nullptr);
    dialog.move(100, 100);
    dialog.show();
    // Read back after show(), because the window system may place the window elsewhere than asked.
    const QPoint start = dialog.pos();
    QTest::mousePress(&dialog, c.button, c.modifiers, QPoint(200, c.y));
    // A move event has no button of its own, so the held one is passed in the buttons state. The
    // pointer goes 40 pixels right and 20 down from the press.
    QMouseEvent move(QEvent::MouseMove, QPoint(240, c.y + 20), dialog.mapToGlobal(QPoint(240, c.y + 20)), Qt::NoButton,
                     c.button, c.modifiers);
    QCoreApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, c.button, c.modifiers, QPoint(240, c.y + 20));
    EXPECT_EQ(dialog.pos() != start, c.moves);
  }
}

}  // namespace
}  // namespace mainwindow_testing
