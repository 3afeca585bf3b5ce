// The web login in the real web engine, against the HTTPS test server: the service's page in the
// view, the token of the final page, the outcomes that end a login without one, and pages that
// leave HTTPS. The engine trusts the test's certificate authority through a certificate database
// in a home folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <memory>

#include "flickr_dlg.h"
#include "register_resources.h"
#include "settings_path.h"
#include "share_api_config.h"
#include "share_token_store.h"
#include "share_view.h"
#include "shear_web_dlg.h"
#include "support/loopback_http_server.h"
#include "support/test_certificates.h"
#include "support/wait_limits.h"

namespace {

using tarnwick::testing::HttpReply;
using tarnwick::testing::LoopbackHttpServer;

// One authority, server identity and application for the whole program: the engine reads its
// certificate database once. The application goes at the end of the tests, before the exit
// handlers run: the web engine stops its threads with it, which would otherwise still be drawing
// while the process tears down its libraries.
class LoginEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    certificates = tarnwick::testing::makeTestCertificates();
    tarnwick::testing::writeTextFile(authorityFile.toStdString(), certificates.authorityPem);
    trusted = tarnwick::testing::trustInNssDatabase(home.path().toStdString(), authorityFile.toStdString());
    // The web engine runs in this test's environment only: its own home, no sandbox (the tests may
    // run as root) and drawing in software on the offscreen platform.
    setenv("HOME", qPrintable(home.path()), 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", qPrintable(home.path()), 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    application = std::make_unique<QApplication>(argc, argv);
    tarnwick::registerResources();
  }

  void TearDown() override {
    application.reset();
    home.remove();
  }

  QTemporaryDir home;
  tarnwick::testing::TestCertificates certificates;
  QString authorityFile = home.filePath(QStringLiteral("authority.pem"));
  bool trusted = false;

 private:
  int argc = 1;
  char name[18] = "share_login_tests";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> application;
};

auto* const environment =
    static_cast<LoginEnvironment*>(::testing::AddGlobalTestEnvironment(new LoginEnvironment));

class WebLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(environment->trusted) << "certutil could not make the test's certificate database";
    ASSERT_TRUE(settingsFolder.isValid());
    settingsPath = settingsFolder.filePath(QStringLiteral("tarnwick.ini"));
    server = std::make_unique<LoopbackHttpServer>(tarnwick::testing::TlsIdentity{
        environment->certificates.serverPem, environment->certificates.serverKeyPem});
    tarnwick::share::ShareApiConfig config;
    config.internationalUrl = QString::fromStdString(server->baseUrl() + "intl/");
    config.applicationKey = QStringLiteral("1234abcdefghijklmnopqrst");
    config.caCertificatesFile = environment->authorityFile;
    tarnwick::share::setShareApiConfig(config);
    server->setRoute("/intl/index.php/getlogin/flickr", {200, page("intl/index.php/signin/flickr")});
    view = std::make_unique<CShareView>(nullptr, nullptr);
    view->show();
  }

  void TearDown() override {
    view.reset();
    server.reset();
    tarnwick::share::setShareApiConfig({});
    settingsPath.clear();
  }

  std::string page(const std::string& path) const { return server->baseUrl() + path; }

  // Runs the login of the Flickr page, as its login button does; `step` is called every few
  // milliseconds while the login dialog runs, as a user would look at it, until it returns true.
  // The login is closed when it outlasts the limit.
  void login(const std::function<bool(CShearWebDlg&)>& step) {
    QTimer user;
    QDeadlineTimer limit(tarnwick::testing::waitLimitMs(30000));
    QObject::connect(&user, &QTimer::timeout, [&] {
      CShearWebDlg* dialog = view->loginDialog();
      if (limit.hasExpired()) {
        ADD_FAILURE() << "the login outlasted its limit";
        dialog->close();
      } else if (dialog->isVisible() && step(*dialog)) {
        user.stop();
      }
    });
    user.start(20);
    view->findChild<CFlickrDlg*>()->loginBtn->click();
  }

  // True once the web view shows a page whose address ends in `path`.
  static bool showing(CShearWebDlg& dialog, const QString& path) {
    QWebEngineView* web = dialog.webView();
    return web && web->isVisible() && web->url().path().endsWith(path);
  }

  QTemporaryDir settingsFolder;
  std::unique_ptr<LoopbackHttpServer> server;
  std::unique_ptr<CShareView> view;
};

const std::string kSignIn =
    "<html><head><title>Sign in</title></head><body style=\"font-family:sans-serif\">"
    "<h2>Sign in to Flickr</h2><p>Test account</p><a id=\"go\" href=\"/intl/index.php/done/flickr\">Allow</a>"
    "</body></html>";

HttpReply html(const std::string& body) { return {200, body, {{"Content-Type", "text/html"}}}; }
HttpReply text(const std::string& body) { return {200, body, {{"Content-Type", "text/plain"}}}; }

TEST_F(WebLoginTest, TheServicesPageShowsInTheViewAndItsTokenIsStoredAndLoadsTheAlbums) {
  server->setRoute("/intl/index.php/signin/flickr", html(kSignIn));
  server->setRoute("/intl/index.php/done/flickr", text(R"({"result":"1","token":"abcd"})"));
  server->setRoute("/intl/index.php/getalbums/flickr",
                   text(R"({"result":"1","album_list":[{"album_id":"5","album_name":"Trip"}]})"));
  QSignalSpy success(view.get(), &CShareView::authSuccess);
  QSignalSpy failed(view.get(), &CShareView::authActiveFailed);
  qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
  QSignalSpy albums(view.get(), &CShareView::updateAlums);
  bool clicked = false;
  bool asking = false;
  login([&](CShearWebDlg& dialog) {
    if (clicked) return true;
    if (asking || !showing(dialog, QStringLiteral("/signin/flickr"))) return false;
    // The user allows the program in, once the page shows its link.
    asking = true;
    dialog.webView()->page()->runJavaScript(
        QStringLiteral(
            "(function(){var a=document.getElementById('go');if(a){a.click();return true;}return false;})()"),
        [&](const QVariant& done) {
          asking = false;
          clicked = done.toBool();
        });
    return false;
  });
  EXPECT_TRUE(clicked);
  EXPECT_EQ(success.count(), 1);
  EXPECT_EQ(tarnwick::share::shareToken(QStringLiteral("flickrToken")), QStringLiteral("\"abcd\""));
  QDeadlineTimer limit(tarnwick::testing::waitLimitMs(30000));
  while (albums.isEmpty() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(albums.count(), 1);
  const QMap<QString, QString> expected{{QStringLiteral("5"), QStringLiteral("Trip")}};
  using Albums = QMap<QString, QString>;
  EXPECT_EQ(albums.at(0).at(0).value<Albums>(), expected);
  auto* flickr = view->findChild<CFlickrDlg*>();
  EXPECT_TRUE(flickr->shareWidget->isVisibleTo(flickr));
  EXPECT_EQ(flickr->albumComboBox->currentText(), QStringLiteral("Trip"));
  QCoreApplication::processEvents();
  EXPECT_EQ(failed.count(), 0);
}

TEST_F(WebLoginTest, ARefusalOrAnAnswerWithoutTokenEndsTheLoginWithThePageUsableAndSayingSo) {
  const struct {
    const char* finalPage;
    int abandoned;
  } cases[] = {{R"({"result":"0"})", 1}, {R"({"Result":"1"})", 0}};
  auto* flickr = view->findChild<CFlickrDlg*>();
  for (const auto& c : cases) {
    server->setRoute("/intl/index.php/signin/flickr", text(c.finalPage));
    QSignalSpy failed(view.get(), &CShareView::authActiveFailed);
    QSignalSpy success(view.get(), &CShareView::authSuccess);
    QSignalSpy told(view.get(), &CShareView::requestFailed);
    login([](CShearWebDlg&) { return false; });
    QDeadlineTimer limit(tarnwick::testing::waitLimitMs(10000));
    while (told.isEmpty() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(failed.count(), c.abandoned) << c.finalPage;
    EXPECT_EQ(success.count(), 0) << c.finalPage;
    EXPECT_FALSE(tarnwick::share::hasShareToken(QStringLiteral("flickrToken"))) << c.finalPage;
    EXPECT_EQ(flickr->messageLabel->text(), QStringLiteral("Login failed: no access token.")) << c.finalPage;
    EXPECT_TRUE(flickr->loginBtn->isEnabled()) << c.finalPage;
  }
}

TEST_F(WebLoginTest, APageThatLeavesHttpsIsNeverLoadedAndGivesNoToken) {
  LoopbackHttpServer plain;
  plain.setRoute("/done", text(R"({"result":"1","token":"stolen"})"));
  server->setRoute("/intl/index.php/signin/flickr",
                   {302, "", {{"Location", plain.baseUrl() + "done"}, {"Content-Type", "text/plain"}}});
  QSignalSpy failed(view.get(), &CShareView::authActiveFailed);
  bool refused = false;
  login([&](CShearWebDlg& dialog) {
    QWebEngineView* web = dialog.webView();
    if (!web || !web->isVisible()) return false;
    // The redirect ended the load; the user gives up.
    refused = true;
    dialog.close();
    return true;
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(plain.requests().empty());
  EXPECT_FALSE(tarnwick::share::hasShareToken(QStringLiteral("flickrToken")));
  QDeadlineTimer limit(tarnwick::testing::waitLimitMs(10000));
  while (failed.isEmpty() && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(failed.count(), 1);
}

}  // namespace
