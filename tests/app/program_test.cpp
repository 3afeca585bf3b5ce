#include "check_update_thread.h"
#include "ip_client.h"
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

    const auto record = [&order](QObject* object, const QString& what) {
      QObject::connect(object, &QObject::destroyed, [&order, what] { order << what; });
    };
    record(program.window(), "window");
    record(g_pIPClient, "engine client");
    record(program.translator(), "translator");
    record(program.styleSheetFile(), "style sheet");
    record(program.settings(), "settings");
    record(program.application(), "application");
    record(program.updateThread(), "update check");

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

}  // namespace
