// The presets section's list: the placeholder first, then the presets of the user's file.
#include "panel_fixture.h"
#include "parameter_setting_log.h"
#include "preset_file.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PresetsSectionTest : public panel_testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The user's data folder of a test run, away from the real one.
    QStandardPaths::setTestModeEnabled(true);
    path_ = CParameterSettingLog::presetsFilePath();
    QDir().mkpath(QFileInfo(path_).path());
    QFile::remove(path_);
  }
  void TearDown() override {
    QFile::remove(path_);
    QStandardPaths::setTestModeEnabled(false);
    PanelTest::TearDown();
  }
  QStringList listed() {
    QStringList entries;
    QComboBox* list = panel().presets()->comboBox();
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }
  QString path_;
};

TEST_F(PresetsSectionTest, TheListShowsThePlaceholderAndTheFilesPresets) {
  panel().reloadPresetList();
  EXPECT_EQ(listed(), QStringList{"Specify name"});  // no file yet

  QFile f(path_);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<Tarnwick>\n   <AlgParamValue/>\n</Tarnwick>\n");
  f.close();
  const tarnwick::adjust::CPresetFile file(path_);
  ASSERT_EQ(file.add("Sunset", {}), tarnwick::adjust::CPresetFile::Outcome::Done);
  ASSERT_EQ(file.add("b_2", {}), tarnwick::adjust::CPresetFile::Outcome::Done);
  panel().reloadPresetList();
  EXPECT_EQ(listed(), (QStringList{"Specify name", "Sunset", "b_2"}));
  EXPECT_EQ(panel().presets()->comboBox()->currentIndex(), 0);
}

TEST_F(PresetsSectionTest, TheNameFieldStopsAtThirtyCharacters) {
  panel().initForLdrImage();  // the section takes typing once a picture is open
  QLineEdit* field = panel().presets()->comboBox()->lineEdit();
  field->clear();
  QTest::keyClicks(field, QString(30, 'n'));
  EXPECT_EQ(field->text(), QString(30, 'n'));
  QTest::keyClicks(field, "x");
  EXPECT_EQ(field->text(), QString(30, 'n'));
}

}  // namespace
