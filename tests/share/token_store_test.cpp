// The access tokens at rest: without a Secret Service, in a file only the user can read; never in
// the settings file; an old clear value read unchanged and moved into protection.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

  const QString link = home.filePath(QStringLiteral("link.json"));
  ASSERT_TRUE(QFile::link(path, link));
  EXPECT_TRUE(readTokenFile(link).isEmpty());

  QFile damaged(home.filePath(QStringLiteral("damaged.json")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("{\"qqToken\": ");
  damaged.close();
  EXPECT_TRUE(readTokenFile(damaged.fileName()).isEmpty());

  ASSERT_TRUE(writeTokenFile(path, {}));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace tarnwick::share
