// The presets section: its list, and saving, removing and choosing presets with the messages each
// flow shows, against the user's presets file in each state it can be found in.
#include "information_dlg.h"
#include "main_window.h"
#include "panel_fixture.h"
#include "parameter_setting_log.h"
#include "pipeline_command.h"
#include "preset_file.h"
#include "preset_shapes.h"
#include "support/write_seam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using tarnwick::adjust::CPresetFile;

const QByteArray kSeed = "<Tarnwick>\n   <AlgParamValue/>\n</Tarnwick>\n";

// The user's presets file as a flow finds it: none, not XML, no presets, with the preset "Sunset"
// (and "Dawn"), or with "Dawn" only.
enum class File { Missing, Unparsable, Empty, Found, NotFound };

// The messages as shown: id, then the text the section gave the box.
const QString kEmptyName = "22:";
const QString kSaved = "23:Success!";
const QString kSaveFailed = "24:";
const QString kInvalidName = "25:The name you given is invalid.";
const QString kNotFound = "25:Delete Sunset  parameter failed! No such name in the list.Please check again!";
const QString kDeleted = "26:The setting has been deleted.";
const QString kAskDelete = "27:Are you sure you want to delete the current parameter settings?";
const QString kAskDeleteAll = "28:Are you sure to delete all parameter setting ?";
const QString kAllDeleted = "29:All settings have been deleted!";
const QString kDeleteFailed = "30:";
const QString kAskOverwrite = "31:The name already exists!Overwrite ?";
const QString kNothingToDelete = "32:";
const QString kNoPresets = "32:Failed to delete parameter setting!  There`s no parameter setting saved in the list.";
const QString kUnreadable = "41:The preset cannot be read. The presets file may have changed or be damaged.";

QStringList g_traces;

void recordTrace(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtDebugMsg) g_traces << text;
}

class PresetsSectionTest : public panel_testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The user's data folder of this test alone: tests run side by side in separate processes.
    oldDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home_.filePath("data").toLocal8Bit());
    path_ = CParameterSettingLog::presetsFilePath();
    QDir().mkpath(QFileInfo(path_).path());
    QFile::remove(path_);
  }
  void TearDown() override {
    QFile::remove(path_);
    if (oldDataHome_.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldDataHome_);
    PanelTest::TearDown();
  }
  QStringList listed() {
    QStringList entries;
    QComboBox* list = panel().presets()->comboBox();
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }
  // Every message is recorded; questions are answered with Yes unless declining.
  void answerMessages(bool decline = false) {
    tarnwick::setModalHook([this, decline](QDialog& dialog) {
      auto& message = static_cast<CInformationDlg&>(dialog);
      messages_ << QString("%1:%2").arg(message.messageId()).arg(message.text());
      const bool question = message.answerButton(tarnwick::DialogAnswer::Yes)->isVisibleTo(&message);
      if (!question) return tarnwick::DialogAnswer::Ok;
      return decline ? tarnwick::DialogAnswer::No : tarnwick::DialogAnswer::Yes;
    });
  }
  // The panel's values with the brightness a preset stands out by.
  tarnwick::adjust::SPreset presetWithBrightness(int brightness) {
    tarnwick::adjust::SPreset preset;
    panel().getParameterValues(preset.values.data(), preset.curve);
    preset.values[EPA_BRIGHTNESS] = brightness;
    return preset;
  }
  void put(File state) {
    QFile::remove(path_);
    if (state == File::Missing) return;
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(state == File::Unparsable ? QByteArray("<Tarnwick><AlgParamValue>") : kSeed);
    f.close();
    const CPresetFile file(path_);
    if (state == File::Found) ASSERT_EQ(file.add("Sunset", presetWithBrightness(40)), CPresetFile::Outcome::Done);
    if (state == File::Found || state == File::NotFound)
      ASSERT_EQ(file.add("Dawn", presetWithBrightness(-20)), CPresetFile::Outcome::Done);
  }
  // A picture open and the list loaded from the file in state.
  void listFrom(File state) {
    put(state);
    panel().initForLdrImage();
    panel().reloadPresetList();
  }
  // A window started beside the user's presets file holding `content`, its presets section shown.
  void startBeside(const QByteArray& content) {
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    newWindow().show();
    EXPECT_TRUE(panel().presets()->isVisible());
  }
  std::optional<QByteArray> bytes() {
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
  }
  QPushButton* sectionButton(const char* name) { return panel().presets()->findChild<QPushButton*>(name); }
  QLineEdit* field() { return panel().presets()->comboBox()->lineEdit(); }
  // The user chooses an entry by typing it and pressing Enter.
  void choose(const QString& name) {
    field()->setText(name);
    QTest::keyClick(field(), Qt::Key_Return);
  }

  QByteArray oldDataHome_;
  QString path_;
  QStringList messages_;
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

TEST_F(PresetsSectionTest, EachFlowAgainstEachStateOfThePresetsFile) {
  enum Flow { Save, Remove, RemoveAll, Choose };
  struct Case {
    Flow flow;
    File listed;    // the file when the list was loaded
    File atAction;  // the file when the button is pressed or the entry chosen
    QStringList messages;
    std::optional<QStringList> namesAfter;  // none: the file is as it was
    bool applied = false;
  };
  using L = QStringList;
  const Case cases[] = {
      {Save, File::Missing, File::Missing, {kSaveFailed}, {}},
      {Save, File::Unparsable, File::Unparsable, {kSaveFailed}, {}},
      {Save, File::Empty, File::Empty, {kSaved}, L{"Sunset"}},
      {Save, File::Found, File::Found, {kAskOverwrite, kSaved}, L{"Dawn", "Sunset"}},
      {Save, File::NotFound, File::NotFound, {kSaved}, L{"Dawn", "Sunset"}},
      {Save, File::Found, File::Unparsable, {kSaveFailed}, {}},

      {Remove, File::Missing, File::Missing, {kNothingToDelete}, {}},
      {Remove, File::Unparsable, File::Unparsable, {kNothingToDelete}, {}},
      {Remove, File::Empty, File::Empty, {kNothingToDelete}, {}},
      {Remove, File::Found, File::Found, {kAskDelete, kDeleted}, L{"Dawn"}},
      {Remove, File::NotFound, File::NotFound, {kAskDelete, kNotFound}, {}},
      {Remove, File::Found, File::Missing, {kAskDelete, kDeleteFailed}, {}},
      {Remove, File::Found, File::Unparsable, {kAskDelete, kDeleteFailed}, {}},
      {Remove, File::Found, File::Empty, {kAskDelete, kNoPresets}, {}},

      {RemoveAll, File::Missing, File::Missing, {kNothingToDelete}, {}},
      {RemoveAll, File::Unparsable, File::Unparsable, {kNothingToDelete}, {}},
      {RemoveAll, File::Empty, File::Empty, {kNothingToDelete}, {}},
      {RemoveAll, File::Found, File::Found, {kAskDeleteAll, kAllDeleted}, L{}},
      {RemoveAll, File::NotFound, File::NotFound, {kAskDeleteAll, kAllDeleted}, L{}},
      {RemoveAll, File::Found, File::Missing, {kAskDeleteAll, kDeleteFailed}, {}},
      {RemoveAll, File::Found, File::Unparsable, {kAskDeleteAll, kDeleteFailed}, {}},

      {Choose, File::Missing, File::Missing, {}, {}},
      {Choose, File::Unparsable, File::Unparsable, {}, {}},
      {Choose, File::Empty, File::Empty, {}, {}},
      {Choose, File::Found, File::Found, {}, {}, true},
      {Choose, File::NotFound, File::NotFound, {}, {}},
      {Choose, File::Found, File::Missing, {kUnreadable}, {}},
      {Choose, File::Found, File::Unparsable, {kUnreadable}, {}},
      {Choose, File::Found, File::NotFound, {kUnreadable}, {}},
  };
  answerMessages();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flow " << c.flow << ", listed " << int(c.listed) << ", at action "
                                    << int(c.atAction));
    listFrom(c.listed);
    put(c.atAction);
    const std::optional<QByteArray> before = bytes();
    messages_.clear();

    switch (c.flow) {
      case Save:
        field()->setText("Sunset");
        sectionButton("saveBtn")->click();
        break;
      case Remove:
        field()->setText("Sunset");
        sectionButton("removeBtn")->click();
        break;
      case RemoveAll:
        sectionButton("removeAllBtn")->click();
        break;
      case Choose:
        choose("Sunset");
        break;
    }

    EXPECT_EQ(messages_, c.messages);
    if (c.namesAfter) {
      EXPECT_EQ(CPresetFile(path_).names(), *c.namesAfter);
      // The list follows the file, the placeholder first; a saved preset is the current entry.
      EXPECT_EQ(listed(), QStringList{"Specify name"} + *c.namesAfter);
      if (c.flow == Save) EXPECT_EQ(panel().presets()->comboBox()->currentText(), "Sunset");
    } else {
      EXPECT_EQ(bytes(), before);
    }
    EXPECT_EQ(slider("brightnessSlider")->value(), c.applied ? 40 : 0);
    EXPECT_EQ(panel().history().stepCount(), c.applied ? 2 : 0);
    // The section waits for the engine only after applying a preset.
    EXPECT_EQ(panel().presets()->comboBox()->isEnabled(), !c.applied);
  }
}

// A window started beside a presets file made to hold it (each refused shape: just under the size
// cap, or in UTF-7 with markup only that encoding shows, 25,000 elements nested in 200 KB among them)
// shows its section with no presets listed; saving says it failed, and the file is kept.
TEST_F(PresetsSectionTest, AWindowStartsBesideACraftedFileAndKeepsIt) {
  answerMessages();
  for (const auto& shape : tarnwick::adjust::testing::presetShapes()) {
    if (shape.readable) continue;
    SCOPED_TRACE(shape.what);
    const QByteArray content = shape.make();
    startBeside(content);
    EXPECT_EQ(listed(), QStringList{"Specify name"});
    panel().initForLdrImage();
    messages_.clear();
    field()->setText(shape.preset);
    sectionButton("saveBtn")->click();
    EXPECT_EQ(messages_, QStringList{kSaveFailed});
    EXPECT_TRUE(bytes() == content);
  }
}

// A window started beside a presets file that another writer added to (attributes, elements of
// other names beside the container, beside the presets and in one, a value in a CDATA section, a
// preset named outside the name rule) lists its presets, and choosing one applies it.
TEST_F(PresetsSectionTest, AWindowStartsBesideAFileWithExtrasAndListsItsPresets) {
  put(File::Empty);
  ASSERT_EQ(CPresetFile(path_).add("Sunny", presetWithBrightness(9)), CPresetFile::Outcome::Done);
  QByteArray content = *bytes();
  content.replace("<Tarnwick>", "<Tarnwick version=\"2\"><Meta/>")
      .replace("<Vexl-Sunny>", "<Note>kept</Note><Vexl-Sunny><Comment>by hand</Comment>")
      .replace("<EPA_BRIGHTNESS>9</EPA_BRIGHTNESS>", "<EPA_BRIGHTNESS><![CDATA[9]]></EPA_BRIGHTNESS>")
      .replace("</AlgParamValue>", "<Vexl-my.preset/></AlgParamValue><Settings><Theme>dark</Theme></Settings>");
  startBeside(content);
  EXPECT_EQ(listed(), (QStringList{"Specify name", "Sunny", "my.preset"}));
  panel().initForLdrImage();
  answerMessages();
  choose("Sunny");
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(slider("brightnessSlider")->value(), 9);
  EXPECT_TRUE(bytes() == content);
}

// On a full disk every change is reported as not made, and the file keeps all it held.
TEST_F(PresetsSectionTest, AFullDiskIsReportedAndLosesNoPreset) {
  listFrom(File::Found);
  answerMessages();
  const std::optional<QByteArray> before = bytes();
  const struct {
    const char* what;
    std::function<void()> act;
    QStringList messages;
  } flows[] = {
      {"a new name", [&] { field()->setText("Evening"); sectionButton("saveBtn")->click(); }, {kSaveFailed}},
      {"overwriting", [&] { field()->setText("Sunset"); sectionButton("saveBtn")->click(); }, {kAskOverwrite, kSaveFailed}},
      {"removing", [&] { field()->setText("Sunset"); sectionButton("removeBtn")->click(); }, {kAskDelete, kDeleteFailed}},
      {"removing all", [&] { sectionButton("removeAllBtn")->click(); }, {kAskDeleteAll, kDeleteFailed}},
  };
  for (const auto& flow : flows) {
    SCOPED_TRACE(flow.what);
    messages_.clear();
    {
      tarnwick::testing::FullDisk full(10);
      flow.act();
    }
    EXPECT_EQ(messages_, flow.messages);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(listed(), (QStringList{"Specify name", "Sunset", "Dawn"}));
  }
}

TEST_F(PresetsSectionTest, SavingStoresThePanelsValuesAndOverwritingReplacesThem) {
  listFrom(File::Empty);
  answerMessages();
  slider("contrastSlider")->setValue(33);
  field()->setText("Mine");
  sectionButton("saveBtn")->click();
  slider("contrastSlider")->setValue(-12);
  field()->setText("Mine");
  sectionButton("saveBtn")->click();
  EXPECT_EQ(messages_, (QStringList{kSaved, kAskOverwrite, kSaved}));
  EXPECT_EQ(CPresetFile(path_).names(), QStringList{"Mine"});
  const std::optional<tarnwick::adjust::SPreset> stored = CPresetFile(path_).read("Mine");
  ASSERT_TRUE(stored);
  tarnwick::adjust::SPreset now;
  panel().getParameterValues(now.values.data(), now.curve);
  EXPECT_EQ(stored->values, now.values);
  EXPECT_EQ(stored->curve, now.curve);
  EXPECT_EQ(stored->values[EPA_CONTRAST], -12);
}

TEST_F(PresetsSectionTest, NoNameABadNameOrADeclinedQuestionLeavesTheFileAlone) {
  struct Case {
    const char* name;  // in the field; null: the placeholder
    const char* button;
    bool decline;
    QStringList messages;
  };
  const Case cases[] = {
      {nullptr, "saveBtn", false, {kEmptyName}},
      {"", "saveBtn", false, {kEmptyName}},
      {nullptr, "removeBtn", false, {kNothingToDelete}},
      {"", "removeBtn", false, {kNothingToDelete}},
      {"bad name", "saveBtn", false, {kInvalidName}},
      {"a-b", "saveBtn", false, {kInvalidName}},
      {"Sunset", "saveBtn", true, {kAskOverwrite}},
      {"Sunset", "removeBtn", true, {kAskDelete}},
      {"Sunset", "removeAllBtn", true, {kAskDeleteAll}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.name ? c.name : "placeholder") << " " << c.button);
    listFrom(File::Found);
    const std::optional<QByteArray> before = bytes();
    answerMessages(c.decline);
    messages_.clear();
    if (c.name) field()->setText(c.name);
    sectionButton(c.button)->click();
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(bytes(), before);
  }
}

// Every flow of the section reads the file, which is parsed once per change of its text: the list,
// saving, overwriting and removing a preset and choosing one find what the last change wrote; a
// change by another program is parsed once.
TEST_F(PresetsSectionTest, TheSectionParsesTheFileOncePerChange) {
  listFrom(File::Found);
  answerMessages();
  const int start = CPresetFile::parseCount();
  panel().reloadPresetList();
  for (const char* button : {"saveBtn", "saveBtn", "removeBtn"}) {
    field()->setText("Evening");
    sectionButton(button)->click();
  }
  choose("Dawn");
  EXPECT_EQ(messages_, (QStringList{kSaved, kAskOverwrite, kSaved, kAskDelete, kDeleted}));
  EXPECT_EQ(slider("brightnessSlider")->value(), -20);
  EXPECT_EQ(CPresetFile::parseCount(), start);

  put(File::Empty);
  const int changed = CPresetFile::parseCount();
  panel().reloadPresetList();
  panel().reloadPresetList();
  EXPECT_EQ(listed(), QStringList{"Specify name"});
  EXPECT_EQ(CPresetFile::parseCount(), changed + 1);
}

TEST_F(PresetsSectionTest, ChoosingASavedNameAppliesItAndTakesThePlaceholderOutOfTheList) {
  listFrom(File::Found);
  answerMessages();
  choose("Specify name");
  choose("Nowhere");  // typed, no saved name
  EXPECT_EQ(panel().history().stepCount(), 0);
  EXPECT_TRUE(messages_.isEmpty());

  choose("Dawn");
  EXPECT_EQ(slider("brightnessSlider")->value(), -20);
  EXPECT_EQ(panel().history().stepCount(), 2);
  EXPECT_TRUE(window_->isProcessing());
  EXPECT_FALSE(listed().contains("Specify name"));
  panel().reloadPresetList();
  EXPECT_EQ(listed().first(), "Specify name");
}

TEST_F(PresetsSectionTest, ABlankNameFieldShowsThePlaceholderAgainTabStaysInTheFieldAndKeysAreTraced) {
  listFrom(File::Found);
  field()->setText("Dawn");
  emit field()->editingFinished();
  EXPECT_EQ(field()->text(), "Dawn");  // a name stays
  field()->setText("   ");
  emit field()->editingFinished();
  EXPECT_EQ(field()->text(), "Specify name");
  EXPECT_EQ(listed(), (QStringList{"Specify name", "Sunset", "Dawn"}));

  // The Tab key (either way) never moves the focus out of the field.
  window_->show();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  panel().setPanelEnabled(true);  // the shown window starts in its first state
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    field()->setFocus();
    ASSERT_TRUE(field()->hasFocus());
    QTest::keyClick(field(), key);
    EXPECT_TRUE(field()->hasFocus()) << key;
  }

  // Every other key press in the list leaves a debug trace, the keypad's Enter a second one.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList traces;
  } presses[] = {
      {Qt::Key_Tab, Qt::NoModifier, {}},
      {Qt::Key_D, Qt::NoModifier, {"key pressed..."}},
      {Qt::Key_Return, Qt::NoModifier, {"key pressed..."}},
      {Qt::Key_Enter, Qt::KeypadModifier, {"key pressed...", "pressed enter key..."}},
  };
  for (const auto& press : presses) {
    field()->setFocus();
    g_traces.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_traces, press.traces) << press.key;
  }
}

// Grabs of the section with presets listed and of the message for a preset that cannot be read,
// for review.
TEST_F(PresetsSectionTest, GrabsOfTheSectionAndItsNewMessage) {
  listFrom(File::Found);
  QDir().mkpath(TARNWICK_GRAB_DIR);
  field()->setText("Sunset");
  EXPECT_TRUE(panel().presets()->grab().toImage().save(TARNWICK_GRAB_DIR "/presets_section.png"));
  CInformationDlg message(nullptr, QString());
  message.setMessage(41);
  EXPECT_TRUE(message.grab().toImage().save(TARNWICK_GRAB_DIR "/presets_unreadable_message.png"));
}

}  // namespace
