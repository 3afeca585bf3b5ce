/*
 * Gives each sharing test a private environment, a local TLS server in place of the web service,
 * and windows that need no user. SetUp fixes the environment, starts the server, points the share
 * configuration at it, and installs a modal hook and an application-wide event filter. Both of
 * these write to one event list, so tests can compare the order of messages and logins. TearDown
 * takes things apart with the view first and the server after the last save. The remaining helpers
 * build views, pictures and album answers and pick out recorded requests.
 */
#include "share_window_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdlib>

#include "information_dlg.h"
#include "ip_client.h"
#include "share_api_config.h"
#include "shear_web_dlg.h"
#include "support/test_certificates.h"

namespace share_testing {
namespace {

// Records every web login that shows and, unless told otherwise, closes it as the user would.
class LoginWatcher : public QObject {
 public:
  // The flag and the function are held by reference, so a test can change them after SetUp and the
  // next login follows. The fixture must therefore outlive the watcher.
  LoginWatcher(QStringList& events, const bool& close, const std::function<void()>& shown)
      : events_(events), close_(close), shown_(shown) {}

  // Installed on the application, this sees the events of every object, hence the cast. It returns
  // false so that the event still reaches its target.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<CShearWebDlg*>(watched)) {
        events_ << QStringLiteral("login");
        if (shown_) shown_();
        // The close waits for the next turn of the loop because the dialog is still being shown.
        // With the dialog as context, the call is dropped if it is destroyed first.
        if (close_) QTimer::singleShot(0, dialog, &QWidget::close);
      }
    }
    return false;
  }

 private:
  QStringList& events_;
  const bool& close_;
  const std::function<void()>& shown_;
};

}  // namespace

std::string albumList(int count) {
  std::string text = R"({"result":"1","album_list":[)";
  // An entry has 32 fixed characters, comma included, plus its number twice, so 40 suffices up to
  // four digits. Longer numbers merely make the string grow.
  text.reserve(std::size_t(count) * 40 + 40);
  for (int i = 0; i < count; ++i) {
    const std::string id = std::to_string(i);
    if (i) text += ',';
    text.append(R"({"album_id":")").append(id).append(R"(","album_name":")").append(id).append("\"}");
  }
  return text + "]}";
}

void ShareWindowTest::SetUp() {
  ASSERT_TRUE(scratch.isValid());
  // The environment changes before the engine client and its threads exist, which might read it.
  setenv("no_proxy", "127.0.0.1", 1);
  // No session bus, so the tokens go to their file beside the settings.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", qPrintable(home_.path()), 1);
  setenv("TMPDIR", qPrintable(scratch.path()), 1);
  setenv("XDG_DATA_HOME", qPrintable(scratch.filePath(QStringLiteral("data"))), 1);
  MainWindowTest::SetUp();
  // For the spies on the album lists.
  qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");

  const tarnwick::testing::TestCertificates certificates = tarnwick::testing::makeTestCertificates();
  const QString authority = home_.filePath(QStringLiteral("authority.pem"));
  ASSERT_TRUE(tarnwick::testing::writeTextFile(authority.toStdString(), certificates.authorityPem));
  // The server gets its certificate and key in memory; just the authority is written to disk, for
  // the client to check against. The configuration follows because it needs the running server's
  // address.
  server = std::make_unique<tarnwick::testing::LoopbackHttpServer>(
      tarnwick::testing::TlsIdentity{certificates.serverPem, certificates.serverKeyPem});
  tarnwick::share::ShareApiConfig config;
  config.internationalUrl = QString::fromStdString(server->baseUrl() + "intl/");
  config.chineseMarketUrl = QString::fromStdString(server->baseUrl() + "cn/");
  config.applicationKey = QStringLiteral("1234abcdefghijklmnopqrst");
  config.caCertificatesFile = authority;
  tarnwick::share::setShareApiConfig(config);

  tarnwick::setModalHook([this](QDialog& dialog) {
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog))
      events << QStringLiteral("message %1").arg(message->messageId());
    return tarnwick::DialogAnswer::Ok;
  });
  loginWatcher_ = std::make_unique<LoginWatcher>(events, closeLogins, whenLoginShows);
  QCoreApplication::instance()->installEventFilter(loginWatcher_.get());
}

void ShareWindowTest::TearDown() {
  // The view goes while the server and the hooks its requests and dialogs use still exist.
  view_.reset();
  QCoreApplication::instance()->removeEventFilter(loginWatcher_.get());
  loginWatcher_.reset();
  // Saves still running answer before the next test's windows exist.
  waitFor([] { return !g_pIPClient->isSaving() && !g_pIPClient->isImporting(); });
  server.reset();
  tarnwick::share::setShareApiConfig({});
  MainWindowTest::TearDown();
}

CShareView& ShareWindowTest::newView(CMainWindow* mainWindow) {
  // The old view is destroyed before the new one is built, so two never exist together. References
  // from an earlier call end here.
  view_.reset();
  view_ = std::make_unique<CShareView>(nullptr, mainWindow);
  view_->show();
  return *view_;
}

std::function<void()> ShareWindowTest::closeLoginOnceItFails(CShareView& view) {
  return [&view] {
    CShearWebDlg* login = view.loginDialog();
    // As a child of the login, the timer stops and goes with it.
    auto* poll = new QTimer(login);
    QObject::connect(poll, &QTimer::timeout, login, [login] {
      if (!login->failure().isEmpty()) login->close();
    });
    poll->start(5);
  };
}

CMainWindow& ShareWindowTest::windowWithPicture(QSize size) {
  CMainWindow& window = newWindow();
  window.resize(1200, 800);
  window.show();
  // The answer must be in place before onOpenFile asks for a file.
  answerFileDialogs(writeImageFile(QStringLiteral("picture.jpg"), size));
  window.onOpenFile();
  EXPECT_TRUE(waitFor([&] { return !window.isProcessing() && !g_pIPClient->isImporting(); }));
  return window;
}

std::vector<tarnwick::testing::HttpRequest> ShareWindowTest::requestsTo(const std::string& path) const {
  std::vector<tarnwick::testing::HttpRequest> found;
  // The path is compared after route() has completed it, and the query is ignored. The results are
  // copies, so later requests do not affect them.
  for (const auto& request : server->requests())
    if (request.path == route(path)) found.push_back(request);
  return found;
}

}  // namespace share_testing
