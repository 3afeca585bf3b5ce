// The access tokens at rest: without a Secret Service, in a file only the user can read; never in
// the settings file; an old clear value read unchanged and moved into protection.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>

#include "settings_path.h"
#include "share_token_store.h"
#include "token_file.h"

namespace tarnwick::share {
namespace {

class TokenStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // No session bus: the tokens go to the file.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    settingsPath = home.filePath(QStringLiteral("tarnwick.ini"));
  }
  void TearDown() override { settingsPath.clear(); }

  static QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static int mode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
  }

  QTemporaryDir home;
};

TEST_F(TokenStoreTest, TokensGoToAPrivateFileBesideTheSettingsAndComeBackExactly) {
  EXPECT_EQ(tokenVault(), TokenVault::PrivateFile);
  EXPECT_FALSE(hasShareToken(QStringLiteral("flickrToken")));
  EXPECT_EQ(shareToken(QStringLiteral("flickrToken")), QString());

  const QString token = QStringLiteral("\"ab\\\"c\u00e9\"");
  ASSERT_TRUE(storeShareToken(QStringLiteral("flickrToken"), token));
  ASSERT_TRUE(storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("12345")));
  EXPECT_TRUE(hasShareToken(QStringLiteral("flickrToken")));
  EXPECT_EQ(shareToken(QStringLiteral("flickrToken")), token);
  EXPECT_EQ(shareToken(QStringLiteral("twitterToken")), QStringLiteral("12345"));

  EXPECT_EQ(tokenFilePath(), home.filePath(QStringLiteral("share-tokens.json")));
  EXPECT_EQ(mode(tokenFilePath()), 0600);
  EXPECT_FALSE(fileText(settingsPath).contains("ab"));
  EXPECT_EQ(home.path(), QFileInfo(tokenFilePath()).absolutePath());
}

TEST_F(TokenStoreTest, AClearValueIsReadUnchangedAndMovesIntoTheFileWhenWritten) {
  {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("qorzusession/facebookToken"), QStringLiteral("\"old\""));
    settings.setValue(QStringLiteral("qorzusession/colorspce"), 1);
  }
  EXPECT_TRUE(hasShareToken(QStringLiteral("facebookToken")));
  EXPECT_EQ(shareToken(QStringLiteral("facebookToken")), QStringLiteral("\"old\""));

  ASSERT_TRUE(storeShareToken(QStringLiteral("facebookToken"), QStringLiteral("\"new\"")));
  EXPECT_EQ(shareToken(QStringLiteral("facebookToken")), QStringLiteral("\"new\""));
  QSettings settings(settingsPath, QSettings::IniFormat);
  EXPECT_FALSE(settings.contains(QStringLiteral("qorzusession/facebookToken")));
  EXPECT_EQ(settings.value(QStringLiteral("qorzusession/colorspce")).toInt(), 1);
}

TEST_F(TokenStoreTest, AFileOthersCouldReadIsClosedAndAForeignOrDamagedOneIsNotBelieved) {
  const QString path = home.filePath(QStringLiteral("tokens.json"));
  ASSERT_TRUE(writeTokenFile(path, {{QStringLiteral("qqToken"), QStringLiteral("t")}}));
  ::chmod(QFile::encodeName(path).constData(), 0644);
  EXPECT_EQ(readTokenFile(path).value(QStringLiteral("qqToken")), QStringLiteral("t"));
  EXPECT_EQ(mode(path), 0600);

  QFile damaged(home.filePath(QStringLiteral("damaged.json")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("{\"qqToken\": ");
  damaged.close();
  EXPECT_TRUE(readTokenFile(damaged.fileName()).isEmpty());

}

TEST_F(TokenStoreTest, TheFileIsWrittenThroughItsLinksAndStaysPrivate) {
  const QString file = home.filePath(QStringLiteral("kept/tokens.json"));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("kept")));
  const struct {
    const char* what;
    bool (*link)(const QString& file, const QString& name);
    bool symbolic;
  } cases[] = {
      {"a symbolic link", [](const QString& to, const QString& name) { return QFile::link(to, name); }, true},
      {"a second hard link",
       [](const QString& to, const QString& name) {
         return ::link(QFile::encodeName(to).constData(), QFile::encodeName(name).constData()) == 0;
       },
       false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeTokenFile(file, {{QStringLiteral("qqToken"), QStringLiteral("old")}})) << c.what;
    ::chmod(QFile::encodeName(file).constData(), 0644);
    const QString name = tokenFilePath();
    QFile::remove(name);
    ASSERT_TRUE(c.link(file, name)) << c.what;

    ASSERT_TRUE(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\""))) << c.what;
    EXPECT_EQ(QFileInfo(name).isSymLink(), c.symbolic) << c.what;
    const QMap<QString, QString> expected{{QStringLiteral("qqToken"), QStringLiteral("old")},
                                          {QStringLiteral("flickrToken"), QStringLiteral("\"new\"")}};
    EXPECT_EQ(readTokenFile(file), expected) << c.what;
    EXPECT_EQ(readTokenFile(name), expected) << c.what;
    EXPECT_EQ(mode(file), 0600) << c.what;
  }
}

}  // namespace
}  // namespace tarnwick::share
