// The access tokens in a Secret Service: a keyring of the test's own on a private session bus,
// when the system has both installed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "settings_path.h"
#include "share_token_store.h"
#include "share_view.h"
#include "twitter_dlg.h"
#include "support/wait_limits.h"

namespace {

// Both daemons are started in SetUp, after HOME and the runtime folder point into the temporary
// folder, because a child process inherits the environment as it is when it starts.
class PrivateKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
      GTEST_SKIP() << "no dbus-daemon or gnome-keyring-daemon to run a Secret Service";
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    // With --nofork the bus stays a direct child, which TearDown can kill; its address comes on
    // standard output, where readLine below picks it up.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(tarnwick::testing::waitLimitMs(10000)));
    // The line still ends in a newline, which would become part of the address, so it is trimmed.
    // The keyring daemon and dbus-send start later and inherit the variable, which leads them to
    // this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    ASSERT_TRUE(keyring.waitForStarted(tarnwick::testing::waitLimitMs(10000)));
    // With --unlock the daemon reads the password from its standard input up to the end, so the
    // channel has to be closed after the write before it can go on.
    keyring.write("keyring password");
    keyring.closeWriteChannel();
    // The keyring is ready once it owns its name (asking it anything before would have the bus
    // start a keyring of its own) and its login collection exists.
    QDeadlineTimer limit(tarnwick::testing::waitLimitMs(10000));
    // waitForReadyRead serves as a pause of at most 20 ms between two questions. Both loops share
    // one deadline, and running out of time ends them without failing the set-up.
    while (!succeeds({QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                      QStringLiteral("org.freedesktop.DBus.GetNameOwner"),
                      QStringLiteral("string:org.freedesktop.secrets")}) &&
           !limit.hasExpired())
      keyring.waitForReadyRead(20);
    while (!succeeds({QStringLiteral("--dest=org.freedesktop.secrets"),
                      QStringLiteral("/org/freedesktop/secrets/collection/login"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("string:org.freedesktop.Secret.Collection"),
                      QStringLiteral("string:Label")}) &&
           !limit.hasExpired())
      keyring.waitForReadyRead(20);
    settingsPath = home.filePath(QStringLiteral("tarnwick.ini"));
  }

  // True when a call on the private bus gets a reply.
  static bool succeeds(const QStringList& call) {
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} + call);
    // dbus-send exits with a code other than 0 when the reply is an error, so a name without an
    // owner or a missing object counts as false, as does a program that did not start.
    return ask.waitForFinished() && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
  }

  // GoogleTest calls this after a skipped or failed set-up too; a process that never started is
  // then neither killed nor waited for.
  void TearDown() override {
    settingsPath.clear();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The keyring goes first, while the bus it is connected to still runs.
    for (QProcess* process : {&keyring, &bus}) {
      process->kill();
      process->waitForFinished();
    }
  }

  // Declared first and so destroyed last, after the processes that keep their files in it.
  QTemporaryDir home;
  QProcess bus;
  QProcess keyring;
};

// One test: GLib keeps its first connection to a session bus for the whole process.
TEST_F(PrivateKeyring, TokensGoToTheSecretServiceAndNowhereElseAndTheWindowReadsThemWithoutWaiting) {
  // The checks below say something about the keyring only if the store has chosen it, so the test
  // ends here otherwise.
  ASSERT_EQ(tarnwick::share::tokenVault(), tarnwick::share::TokenVault::SecretService);
  EXPECT_FALSE(tarnwick::share::hasShareToken(QStringLiteral("renrenToken")));
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("renrenToken"), QStringLiteral("\"k3yring\"")),
            tarnwick::share::TokenStore::Stored);
  EXPECT_TRUE(tarnwick::share::hasShareToken(QStringLiteral("renrenToken")));
  EXPECT_EQ(tarnwick::share::shareToken(QStringLiteral("renrenToken")), QStringLiteral("\"k3yring\""));
  EXPECT_FALSE(QFile::exists(tarnwick::share::tokenFilePath()));
  QFile settings(settingsPath);
  // A settings file that cannot be opened, for example because nothing has created it, also counts
  // as not holding the token.
  EXPECT_TRUE(!settings.open(QIODevice::ReadOnly) || !settings.readAll().contains("k3yring"));

  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("\"tw\"")),
            tarnwick::share::TokenStore::Stored);
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("qqToken"), QStringLiteral("\"qq\"")),
            tarnwick::share::TokenStore::Stored);
  const QMap<QString, QString> expected{{QStringLiteral("twitterToken"), QStringLiteral("\"tw\"")},
                                        {QStringLiteral("qqToken"), QStringLiteral("\"qq\"")},
                                        {QStringLiteral("renrenToken"), QStringLiteral("\"k3yring\"")}};
  EXPECT_EQ(tarnwick::share::readShareTokens(), expected);

  // A token that moves from the file into the keyring leaves the file's other members as they were.
  QFile file(tarnwick::share::tokenFilePath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // twitterToken has another value here than in the keyring, so the two sources can be told apart.
  // The blank inside sinaToken's object and the 20-digit number, which a double cannot hold
  // exactly, would change if the other members were parsed and written anew.
  file.write(R"({"sinaToken": {"token": "s"},"twitterToken":"\"file\"","qqToken":12345678901234567891})");
  file.close();
  ASSERT_EQ(tarnwick::share::storeShareToken(QStringLiteral("twitterToken"), QStringLiteral("\"tw\"")),
            tarnwick::share::TokenStore::Stored);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), R"({"sinaToken": {"token": "s"},"qqToken":12345678901234567891})");
  file.close();

  // Run alone, this test has no application yet.
  int argc = 1;
  // QApplication keeps referring to argc and argv, so they are declared before it and outlive it.
  char name[] = "token_keyring_test";
  char* argv[] = {name, nullptr};
  // A process may have one application object at a time; when there is one already, the pointer
  // stays null and nothing is created.
  const std::unique_ptr<QApplication> application(qApp ? nullptr : new QApplication(argc, argv));
  CShareView view(nullptr, nullptr);
  auto* twitter = view.findChild<CTwitter*>();
  // Built before the keyring answered: the page waits.
  EXPECT_FALSE(view.tokensRead());
  EXPECT_FALSE(twitter->loginBtn->isEnabled());
  // Processing events gives the answer a chance to reach the window; the call returns when none
  // are pending, so the loop asks again until the deadline.
  QDeadlineTimer limit(tarnwick::testing::waitLimitMs(10000));
  while (!view.tokensRead() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(view.tokensRead());
  EXPECT_EQ(view.storedToken(QStringLiteral("twitterToken")), QStringLiteral("\"tw\""));
  // The window is never shown in this test, so isVisible would be false for all its parts;
  // isVisibleTo asks whether the widget would show if its page did.
  EXPECT_TRUE(twitter->shareWidget->isVisibleTo(twitter));
  EXPECT_FALSE(twitter->loginBtn->isVisibleTo(twitter));
  EXPECT_TRUE(twitter->shareBut->isEnabled());
}

}  // namespace
