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
#include <cstring>

#include "settings_path.h"
#include "share_token_store.h"
#include "token_file.h"

namespace tarnwick::share {
namespace {

// Every test has a temporary folder of its own, and the settings path points into it, so no test
// finds tokens that another has stored.
class TokenStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // No session bus: the tokens go to the file.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // D-Bus clients can also look for a bus socket in the runtime folder when the address variable
    // is missing; the new, empty folder has none.
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()).constData(), 1);
    settingsPath = home.filePath(QStringLiteral("tarnwick.ini"));
  }
  void TearDown() override { settingsPath.clear(); }

  // A file that cannot be opened gives the same empty result as an empty one, so a check that some
  // text is absent passes without a file as well.
  static QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The mask leaves the permission bits, so a regular file's type does not disturb the comparison
  // with 0600. A failed stat gives -1, which equals no mode. stat follows a symbolic link and
  // reports the mode of its target.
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

  // A quote, a backslash and a letter outside ASCII are what wrong escaping or a wrong encoding
  // would alter on the way through the file.
  const QString token = QStringLiteral("\"ab\\\"c\u00e9\"");
  ASSERT_EQ(storeShareToken(QStringLiteral("flickrToken"), token), TokenStore::Stored);
  ASSERT_EQ(storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("12345")), TokenStore::Stored);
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
    // The block ends the life of this object, whose destructor writes the settings out, before the
    // token store looks for them.
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("qorzusession/facebookToken"), QStringLiteral("\"old\""));
    settings.setValue(QStringLiteral("qorzusession/colorspce"), 1);
  }
  EXPECT_TRUE(hasShareToken(QStringLiteral("facebookToken")));
  EXPECT_EQ(shareToken(QStringLiteral("facebookToken")), QStringLiteral("\"old\""));

  ASSERT_EQ(storeShareToken(QStringLiteral("facebookToken"), QStringLiteral("\"new\"")), TokenStore::Stored);
  EXPECT_EQ(shareToken(QStringLiteral("facebookToken")), QStringLiteral("\"new\""));
  QSettings settings(settingsPath, QSettings::IniFormat);
  // The clear value has to leave the settings once the token is in the file, while a setting that
  // is no token stays.
  EXPECT_FALSE(settings.contains(QStringLiteral("qorzusession/facebookToken")));
  EXPECT_EQ(settings.value(QStringLiteral("qorzusession/colorspce")).toInt(), 1);
}

TEST_F(TokenStoreTest, AFileOthersCouldReadIsClosedAndAForeignOrDamagedOneIsNotBelieved) {
  const QString path = home.filePath(QStringLiteral("tokens.json"));
  ASSERT_EQ(writeTokenFile(path, {jsonMember(QStringLiteral("qqToken"), QStringLiteral("t"))}), TokenFileWrite::Written);
  ::chmod(QFile::encodeName(path).constData(), 0644);
  // Reading alone has to tighten the mode: the token is still returned, and the file is back at
  // 0600 afterwards.
  EXPECT_EQ(readTokenFile(path).value(QStringLiteral("qqToken")), QStringLiteral("t"));
  EXPECT_EQ(mode(path), 0600);

  QFile damaged(home.filePath(QStringLiteral("damaged.json")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The object breaks off after a member's name, so no member is complete and the result has to be
  // empty.
  damaged.write("{\"qqToken\": ");
  damaged.close();
  EXPECT_TRUE(readTokenFile(damaged.fileName()).isEmpty());
}

// The file may hold more than this program's tokens: a login rewrites the one member it changes and
// keeps every other exactly as it was; a file of white space alone takes a token as an empty one.
TEST_F(TokenStoreTest, ALoginKeepsEveryMemberItDoesNotChangeAsItWas) {
  // The expected texts show the rules. An untouched member keeps its own bytes, even the blank
  // before the colon of sinaToken, while white space between members goes. A changed member stays
  // in its place and a new one goes last. Of a name that occurs twice, the first place takes the
  // new value and the second is dropped, here the 7.
  const struct {
    const char* what;
    QByteArray before;
    QByteArray after;
  } cases[] = {
      {"an object, numbers, a boolean and null around the token",
       R"({"twitterToken": {"token": "tw", "secret": "s3"},)" "\n"
       R"(  "renrenToken": 12345678901234567891, "qqToken":true,)" "\n"
       R"(  "sinaToken" : null, "flickrToken": "\"old\"", "qzoneToken": 1.0e3})" "\n",
       R"({"twitterToken": {"token": "tw", "secret": "s3"},"renrenToken": 12345678901234567891,"qqToken":true,)"
       R"("sinaToken" : null,"flickrToken":"\"new\"","qzoneToken": 1.0e3})"},
      {"a new token after the others", R"({"renrenToken":12345,"qqToken":[false, "\u0041"]})",
       R"({"renrenToken":12345,"qqToken":[false, "\u0041"],"flickrToken":"\"new\""})"},
      {"the token's name twice", R"({"flickrToken":"a","sinaToken":"s","flickrToken":7})",
       R"({"flickrToken":"\"new\"","sinaToken":"s"})"},
      {"white space alone", " \n\t\r\n ", R"({"flickrToken":"\"new\""})"},
      {"empty", "", R"({"flickrToken":"\"new\""})"},
  };
  for (const auto& c : cases) {
    QFile file(tokenFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.what;
    // A short write would leave other text than the case describes, so the length is checked
    // before the store is tried.
    ASSERT_EQ(file.write(c.before), c.before.size()) << c.what;
    file.close();
    ASSERT_EQ(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\"")), TokenStore::Stored) << c.what;
    EXPECT_EQ(fileText(tokenFilePath()).toStdString(), c.after.toStdString()) << c.what;
    EXPECT_EQ(shareToken(QStringLiteral("flickrToken")), QStringLiteral("\"new\"")) << c.what;
  }
}

// A token file that is there but cannot be read may still hold the other networks' tokens: a store
// refuses and leaves it byte for byte as it was, whatever makes it unreadable.
TEST_F(TokenStoreTest, ATokenFileThatCannotBeReadIsNeverWrittenOver) {
  // This is valid JSON of more than 1.1 million bytes, so its length alone is what makes the
  // loader refuse it.
  const QByteArray other = "{\"facebookToken\":\"" + QByteArray(1100 * 1000, 'f') + "\",\"twitterToken\":\"tw\"}";
  const struct {
    const char* what;
    QByteArray text;
    TokenFileContents::State state;
  } cases[] = {
      {"over the read limit", other, TokenFileContents::State::TooLarge},
      {"damaged", "{\"twitterToken\": \"tw\"", TokenFileContents::State::Damaged},
      {"no object", "[\"tw\"]", TokenFileContents::State::Damaged},
  };
  for (const auto& c : cases) {
    QFile file(tokenFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.what;
    ASSERT_EQ(file.write(c.text), c.text.size()) << c.what;
    file.close();
    ::chmod(QFile::encodeName(tokenFilePath()).constData(), 0600);
    // The loader tells the reasons apart; the store answers each of them with the same
    // FileUnreadable.
    EXPECT_EQ(loadTokenFile(tokenFilePath()).state, c.state) << c.what;
    EXPECT_EQ(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\"")), TokenStore::FileUnreadable)
        << c.what;
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than a megabyte of text.
    EXPECT_TRUE(fileText(tokenFilePath()) == c.text) << c.what;
    EXPECT_FALSE(hasShareToken(QStringLiteral("flickrToken"))) << c.what;
  }
  // Nor is a folder in its place, or a file the system will not open.
  QFile::remove(tokenFilePath());
  // The last case's file had to be removed first, since mkdir fails on a name that exists.
  ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("share-tokens.json")));
  EXPECT_EQ(loadTokenFile(tokenFilePath()).state, TokenFileContents::State::Unreadable);
  EXPECT_EQ(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\"")), TokenStore::FileUnreadable);
  ASSERT_TRUE(QDir(home.path()).rmdir(QStringLiteral("share-tokens.json")));
  // Following this link never reaches a file, so opening it fails for root too, whom a mode
  // without read permission would not stop.
  ASSERT_TRUE(QFile::link(QStringLiteral("share-tokens.json"), tokenFilePath()));  // a link to itself
  EXPECT_EQ(loadTokenFile(tokenFilePath()).state, TokenFileContents::State::Unreadable);
  EXPECT_EQ(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\"")), TokenStore::FileUnreadable);
  // A store that had put a new file in place of the name would have removed the link.
  EXPECT_TRUE(QFileInfo(tokenFilePath()).isSymLink());
}

// What the file may hold is what it is read back up to: the token with the other network's and
// their JSON. One byte more is refused, and the file keeps what it had.
TEST_F(TokenStoreTest, ATokenLargerThanTheFileCanHoldIsRefused) {
  ASSERT_EQ(storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("\"tw\"")), TokenStore::Stored);
  const QByteArray before = fileText(tokenFilePath());
  // {"flickrToken":"…","twitterToken":"\"tw\""}
  const qsizetype around = qsizetype(std::strlen(R"({"flickrToken":"","twitterToken":"\"tw\""})"));
  // The token fills the file exactly up to the limit: the limit less the bytes of everything
  // around the token. A t takes one byte and needs no escape, so characters and bytes agree, and
  // the order of the two members does not change the sum.
  const QString largest(kMaxTokenFileBytes - around, QLatin1Char('t'));

  // One byte over the limit is refused as a whole; the token is not shortened to fit.
  EXPECT_EQ(storeShareToken(QStringLiteral("flickrToken"), largest + QLatin1Char('t')), TokenStore::TooLarge);
  EXPECT_TRUE(fileText(tokenFilePath()) == before);
  EXPECT_FALSE(hasShareToken(QStringLiteral("flickrToken")));
  // Each character of an escaped one counts.
  EXPECT_EQ(storeShareToken(QStringLiteral("flickrToken"), largest.left(largest.size() - 1) + QLatin1Char('"')),
            TokenStore::TooLarge);
  // Replacing the last t by a quote keeps the number of characters, but the quote is written with
  // a backslash before it, which again makes one byte too many.
  EXPECT_TRUE(fileText(tokenFilePath()) == before);

  // The limit is inclusive: with this token the file's size equals it, and both tokens must still
  // be read back from a file of that size.
  ASSERT_EQ(storeShareToken(QStringLiteral("flickrToken"), largest), TokenStore::Stored);
  EXPECT_EQ(QFileInfo(tokenFilePath()).size(), kMaxTokenFileBytes);
  EXPECT_EQ(shareToken(QStringLiteral("flickrToken")), largest);
  EXPECT_EQ(shareToken(QStringLiteral("twitterToken")), QStringLiteral("\"tw\""));
}

// A writer that renames a new file over the name would cut either link: the symbolic link would
// turn into a plain file, and the other hard link would keep the old tokens. That is why the
// tokens are read through both names after the store.
TEST_F(TokenStoreTest, TheFileIsWrittenThroughItsLinksAndStaysPrivate) {
  const QString file = home.filePath(QStringLiteral("kept/tokens.json"));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("kept")));
  const struct {
    const char* what;
    // Takes the existing file first and the new name second; lambdas without captures convert to
    // this plain function pointer.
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
    // Each round starts with another network's token in the file, which the store has to keep
    // beside the new one.
    ASSERT_EQ(writeTokenFile(file, {jsonMember(QStringLiteral("qqToken"), QStringLiteral("old"))}),
              TokenFileWrite::Written)
        << c.what;
    ::chmod(QFile::encodeName(file).constData(), 0644);
    const QString name = tokenFilePath();
    // The first round leaves its link at this name, and neither way of linking replaces an
    // existing name. Removing the link leaves the file it leads to.
    QFile::remove(name);
    ASSERT_TRUE(c.link(file, name)) << c.what;

    ASSERT_EQ(storeShareToken(QStringLiteral("flickrToken"), QStringLiteral("\"new\"")), TokenStore::Stored) << c.what;
    EXPECT_EQ(QFileInfo(name).isSymLink(), c.symbolic) << c.what;
    const QMap<QString, QString> expected{{QStringLiteral("qqToken"), QStringLiteral("old")},
                                          {QStringLiteral("flickrToken"), QStringLiteral("\"new\"")}};
    EXPECT_EQ(readTokenFile(file), expected) << c.what;
    EXPECT_EQ(readTokenFile(name), expected) << c.what;
    // The file was opened to others before the store, so 0600 shows that the store tightened the
    // linked file itself.
    EXPECT_EQ(mode(file), 0600) << c.what;
  }
}

}  // namespace
}  // namespace tarnwick::share
