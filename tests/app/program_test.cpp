/*
 * Runs CProgram inside the test process and checks what it sets up, the order in which its objects
 * are destroyed, and the repair of an interrupted save at start. Each test points settingsPath at
 * a temporary folder before it constructs the program, which keeps the user's own settings out of
 * it.
 */
#include "check_update_thread.h"
#include "ip_client.h"
#include "killed_save.h"
#include "main_window.h"
#include "program.h"
#include "settings_path.h"
#include "update_check.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

namespace {

TEST(Program, ShowsItsWindowMaximisedAndTearsDownInOrder) {
  QTemporaryDir home;
  settingsPath = home.filePath("tarnwick.ini");
  int argc = 1;
  char name[] = "Tarnwick";
  char* argv[] = {name, nullptr};
  QStringList order;
  {
    CProgram program(argc, argv);
    ASSERT_NE(program.window(), nullptr);
    EXPECT_TRUE(program.window()->isVisible());
    EXPECT_TRUE(program.window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());  // known before the application
    EXPECT_EQ(QCoreApplication::applicationName(), "tarnwick");
    EXPECT_EQ(QCoreApplication::organizationName(), "quillantrex");
    ASSERT_NE(g_pIPClient, nullptr);
    EXPECT_EQ(g_pIPClient->parent(), program.application());

    // Each object's destroyed signal appends its name; order is declared outside the block because
    // the signals arrive while program is being destroyed.
    const auto record = [&order](QObject* object, const QString& what) {
      QObject::connect(object, &QObject::destroyed, [&order, what] { order << what; });
    };
    record(program.window(), "window");
    record(g_pIPClient, "engine client");
    record(program.translator(), "translator");
    record(program.styleSheetFile(), "style sheet");
    record(program.settings(), "settings");
    record(program.application(), "application");
    // The update thread outlives the application object, hence its place at the end of the
    // expected order.
    record(program.updateThread(), "update check");

    // The timer fires once the event loop runs, so exec() returns 0 instead of waiting for a user.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(program.exec(), 0);
  }
  EXPECT_EQ(order, QStringList({"window", "engine client", "translator", "style sheet", "settings", "application",
                                "update check"}));
  EXPECT_EQ(g_pIPClient, nullptr);
  // The first start records that no update is waiting, and nothing more.
  QSettings stored(settingsPath, QSettings::IniFormat);
  EXPECT_TRUE(stored.contains("qorzusession/bNeedUpdate"));
  EXPECT_FALSE(stored.value("qorzusession/bNeedUpdate").toBool());
  EXPECT_FALSE(stored.contains("qorzusession/updateDlgShowAgain"));
}

// A save killed while it wrote into a file with two names leaves it half-written; the next start
// puts its old data back before anything else runs.
TEST(Program, TheStartPutsBackAFileThatAKilledSaveLeftHalfWritten) {
  QTemporaryDir home;
  settingsPath = home.filePath("tarnwick.ini");
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  // The record's path depends on XDG_DATA_HOME, so this has to be set before the program starts
  // and looks for the record that killSaveHalfWay leaves there.
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
  const file_output_test::Scratch folder;
  const file_output_test::KilledSave save = file_output_test::killSaveHalfWay(
      folder, QFile::encodeName(home.filePath("quillantrex/tarnwick/interrupted-saves")).toStdString());
  int argc = 1;
  char name[] = "Tarnwick";
  char* argv[] = {name, nullptr};
  {
    CProgram program(argc, argv);
    EXPECT_EQ(CProgram::interruptedSaveRecord(), home.filePath("quillantrex/tarnwick/interrupted-saves"));
    // Checked while the program is still alive, as the repair belongs to its start and not to its
    // end.
    file_output_test::expectWholeAndOld(save);
  }
  // A variable that was not set comes back empty, which the XDG rules treat as not set.
  qputenv("XDG_DATA_HOME", dataHome);
}

}  // namespace
