/*
 * Checks two choices made at program start: which translation file to load, and whether to offer
 * an update that is waiting. The translation choice gets its file-exists function from the test,
 * while the update prompt works on real settings files; the last test opens the dialog itself and
 * presses its button. The update tests revolve around two flags in [qorzusession], bNeedUpdate and
 * updateDlgShowAgain.
 */
#include "settings_path.h"
#include "translation.h"
#include "update_prompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

// A custom file is used if it exists; otherwise the locale's name is appended without .qm, as in
// tarnwick_fr_FR. The exact name tarnwick_en.qm selects the built-in English, returned as an empty
// path, whereas tarnwick_en falls through to the locale.
TEST(Translation, FollowsTheCustomLanguageOrTheSystemLocale) {
  const QString folder = ":/res/tarnwick/Translations/";
  const struct {
    QString custom, locale;
    bool customExists;
    QString chosen;
  } cases[] = {
      {"tarnwick_en.qm", "de_DE", true, ""},  // built-in English even where German exists
      {"tarnwick_de.qm", "fr_FR", true, folder + "tarnwick_de.qm"},
      {"tarnwick_xx.qm", "fr_FR", false, folder + "tarnwick_fr_FR"},
      {"", "zh_CN", true, folder + "tarnwick_zh_CN"},
      {"tarnwick_en", "it_IT", false, folder + "tarnwick_it_IT"},
  };
  for (const auto& c : cases) {
    // Knows the custom file alone, so the locale paths are chosen even though this says they do
    // not exist.
    const auto exists = [&](const QString& path) { return c.customExists && path == folder + c.custom; };
    EXPECT_EQ(chooseTranslation(c.custom, c.locale, exists), c.chosen) << c.custom.toStdString();
  }
}

// A stored flag: absent, false or true.
using Flag = std::optional<bool>;

TEST(UpdatePrompt, OffersTheUpdateOnlyWhenNeededAndWanted) {
  const struct {
    Flag needUpdate, showAgain;
    bool offered;
    // The flags after the call: an absent bNeedUpdate becomes false and leaves updateDlgShowAgain
    // as it was; with bNeedUpdate present, an absent updateDlgShowAgain becomes true.
    Flag needAfter, showAfter;
  } cases[] = {
      {{}, {}, false, false, {}},  // first start: only bNeedUpdate is created
      {{}, true, false, false, true},
      {{}, false, false, false, false},
      {false, {}, false, false, true},
      {false, true, false, false, true},
      {false, false, false, false, false},
      {true, {}, true, true, true},
      {true, true, true, true, true},
      {true, false, false, true, false},
  };
  // An absent key and a stored false both read as false through toBool, so contains() has to tell
  // them apart.
  const auto flag = [](const QSettings& s, const char* key) -> Flag {
    return s.contains(key) ? Flag(s.value(key).toBool()) : Flag();
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    settingsPath = dir.filePath("tarnwick.ini");
    {
      // Destroyed at the end of its block, which writes the starting flags out before
      // updatePromptWanted reads them.
      QSettings s(settingsPath, QSettings::IniFormat);
      s.beginGroup("qorzusession");
      if (c.needUpdate) s.setValue("bNeedUpdate", *c.needUpdate);
      if (c.showAgain) s.setValue("updateDlgShowAgain", *c.showAgain);
    }
    const std::string name = testing::PrintToString(c.needUpdate) + " " + testing::PrintToString(c.showAgain);
    {
      QSettings session(settingsPath, QSettings::IniFormat);
      session.beginGroup("qorzusession");
      EXPECT_EQ(updatePromptWanted(session), c.offered) << name;
    }
    QSettings stored(settingsPath, QSettings::IniFormat);
    stored.beginGroup("qorzusession");
    EXPECT_EQ(flag(stored, "bNeedUpdate"), c.needAfter) << name;
    EXPECT_EQ(flag(stored, "updateDlgShowAgain"), c.showAfter) << name;
  }
}

}  // namespace

namespace {

TEST(UpdatePrompt, ShowsThePreparedUpdatesOrStopsOfferingThem) {
  // QApplication keeps references to argc and argv, which must live as long as it does.
  static int argc = 1;
  static char name[] = "startup_tests";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const struct {
    QByteArray patchList;
    bool shown;
    bool needAfter;
  } cases[] = {
      {"2.0.0\n...\n...\n", true, true},
      {"1.0.0\n...\n...\n", false, false},  // installed since: nothing newer
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    settingsPath = dir.filePath("tarnwick.ini");
    ASSERT_TRUE(QDir(dir.path()).mkpath("config"));
    // The installed version is 1.0.1, so of the two prepared lists only the one with 2.0.0 still
    // has something newer.
    for (const auto& [file, text] : {std::pair<QString, QByteArray>{"config/version.cfg", "[Main]\nVersion=1.0.1\n"},
                                     {"config/patchlist.cfg", c.patchList}}) {
      QFile out(dir.filePath(file));
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(text);
    }
    QSettings session(settingsPath, QSettings::IniFormat);
    session.beginGroup("qorzusession");
    session.setValue("bNeedUpdate", true);
    session.setValue("updateDlgShowAgain", true);

    bool shown = false;
    // While the dialog runs the flag is off on disk: a dialog that fails is not shown again.
    std::optional<bool> flagWhileShown;
    // offerWaitingUpdate does not return while its dialog is open, so the button is pressed from a
    // timer that fires in the dialog's event loop.
    QTimer::singleShot(0, [&shown, &flagWhileShown] {
      if (auto* dialog = QApplication::activeModalWidget()) {
        shown = true;
        flagWhileShown = QSettings(settingsPath, QSettings::IniFormat).value("qorzusession/bNeedUpdate").toBool();
        dialog->findChild<QPushButton*>("updateButton")->click();
      }
    });
    offerWaitingUpdate(session, dir.path());
    // With no dialog the timer has not fired yet; it must do so now, while the variables it refers
    // to still exist.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, c.shown);
    if (c.shown) EXPECT_EQ(flagWhileShown, false);
    // Once the dialog has been answered the flag is on again; with nothing newer it ends up off.
    EXPECT_EQ(session.value("bNeedUpdate").toBool(), c.needAfter);
  }
}

}  // namespace
