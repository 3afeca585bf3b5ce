/*
 * Walks the sharing window through sign-in, album list and upload, photographing each stage, with
 * a local HTTPS server answering in place of the photo service. prepareSharingScreens sets up the
 * environment and has to run before the application object exists; photographSharing then makes
 * certificates, routes and configuration and plays the user. Both use the one temporary folder
 * from sharingHome. The picture shared is 5_saved.jpg, which must already lie in the output
 * folder.
 */
#include "share_screens.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "flickr_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "settings_path.h"
#include "share_api_config.h"
#include "share_view.h"
#include "shear_web_dlg.h"
#include "support/loopback_http_server.h"
#include "support/test_certificates.h"

namespace {

using tarnwick::testing::HttpReply;

constexpr int kWaitLimitMs = 60000;

// The page the login dialog shows. Its link has the id that the script in photographSharing
// clicks, and leads to the route whose reply carries the token.
const char* kSignIn =
    "<html><head><title>Sign in</title><style>"
    "body{font-family:sans-serif;background:#f4f5f7;color:#222;margin:0}"
    ".card{width:320px;margin:60px auto;background:#fff;border-radius:8px;padding:28px;"
    "box-shadow:0 2px 12px rgba(0,0,0,.15)}"
    "input{width:100%;padding:8px;margin:6px 0 14px;border:1px solid #bbb;border-radius:4px}"
    "a{display:block;text-align:center;background:#0063dc;color:#fff;padding:10px;border-radius:4px;"
    "text-decoration:none}</style></head><body><div class=\"card\"><h2>Sign in to Flickr</h2>"
    "<label>Email</label><input value=\"reviewer@example.org\"><label>Password</label>"
    "<input type=\"password\" value=\"secret\"><a id=\"go\" href=\"/intl/index.php/done/flickr\">Sign in and "
    "allow Tarnwick</a></div></body></html>";

// Keeps the event loop turning while it waits, so the server's replies and the web view's painting
// can be handled; gives up after a minute.
bool waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kWaitLimitMs);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

bool save(QWidget& widget, const QDir& out, const char* name) {
  const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  if (!widget.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

HttpReply typed(const std::string& body, const char* type) { return {200, body, {{"Content-Type", type}}}; }

// A home of the run's own: the web engine's certificate database lies there, and the tokens go to
// a file beside the run's settings, never to the user's keyring.
QTemporaryDir& sharingHome() {
  // Created on the first call, which prepareSharingScreens makes, and kept until the process
  // exits, so HOME stays valid for the whole run.
  static QTemporaryDir home;
  return home;
}

}  // namespace

void prepareSharingScreens() {
  // All before the application and the engine's threads exist, which read the environment.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Offscreen, the web engine draws in software; as root it runs only without its sandbox.
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qputenv("QT_QUICK_BACKEND", "software");
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // D-Bus can find the session bus through this address or under XDG_RUNTIME_DIR, so the address
  // is cleared and the directory moved to keep the desktop's keyring out of reach.
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sharingHome().path()));
  qputenv("HOME", QFile::encodeName(sharingHome().path()));
  // Requests to the local server must not go through a proxy set in the environment.
  qputenv("no_proxy", "127.0.0.1");
}

bool photographSharing(CMainWindow& window, const QDir& out) {
  // The web engine trusts the stand-in service's authority through the run's certificate database.
  QTemporaryDir& home = sharingHome();
  const tarnwick::testing::TestCertificates certificates = tarnwick::testing::makeTestCertificates();
  const std::string authority = home.filePath(QStringLiteral("authority.pem")).toStdString();
  // The order matters: the authority's file has to be written before it can be entered in the
  // database.
  if (!tarnwick::testing::writeTextFile(authority, certificates.authorityPem) ||
      !tarnwick::testing::trustInNssDatabase(home.path().toStdString(), authority)) {
    std::fprintf(stderr, "cannot make the certificate database (is certutil installed?)\n");
    return false;
  }
  tarnwick::testing::LoopbackHttpServer server({certificates.serverPem, certificates.serverKeyPem});
  // The first request is answered with the address of the sign-in page as plain text. baseUrl
  // already ends in a slash, so the path is added without one.
  server.setRoute("/intl/index.php/getlogin/flickr",
                  typed(server.baseUrl() + "intl/index.php/signin/flickr", "text/plain"));
  server.setRoute("/intl/index.php/signin/flickr", typed(kSignIn, "text/html"));
  // Reached by the link on the sign-in page; the JSON reply ends the login with a token.
  server.setRoute("/intl/index.php/done/flickr",
                  typed(R"({"result":"1","token":"review-token"})", "text/plain"));
  server.setRoute("/intl/index.php/getalbums/flickr",
                  typed(R"({"result":"1","album_list":[{"album_id":"72157","album_name":"Harbour at dusk"},)"
                        R"({"album_id":"72158","album_name":"Mountains"}]})",
                        "text/plain"));
  server.setRoute("/intl/index.php/uploadphoto/flickr", typed(R"({"result":"1","msg":"ok"})", "text/plain"));
  tarnwick::share::ShareApiConfig config;
  config.internationalUrl = QString::fromStdString(server.baseUrl() + "intl/");
  config.applicationKey = QStringLiteral("0000reviewreviewreviewre");
  // The same authority goes in twice: the database serves the web engine, this file the requests
  // made through the sharing configuration.
  config.caCertificatesFile = QString::fromStdString(authority);
  tarnwick::share::setShareApiConfig(config);

  CShareView view(&window, &window);
  int fit = 0;
  const QImage result(QFileInfo(out.filePath(QStringLiteral("5_saved.jpg"))).absoluteFilePath());
  view.setImage(sharePreview(result, result.width(), result.height(), 0, fit), fit);
  view.show();
  auto* flickr = view.findChild<CFlickrDlg*>();
  bool ok = waitFor([&] { return view.isVisible(); }) && save(view, out, "share_1_window");

  // The login: photographed once the service's page shows, then the user signs in.
  bool photographed = false;
  // The code after the login click reads photographed at once, so the click has to stay inside the
  // login dialog until it closes. This timer plays the user from within that wait.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWebEngineView* web = view.loginDialog()->webView();
    // Polls until the view has arrived at the sign-in page, since the dialog opens before its
    // address is known.
    if (!web || !web->isVisible() || !web->url().path().endsWith(QStringLiteral("/signin/flickr"))) return;
    // Stopped first, or polling every 50 ms would queue about 16 more pictures during the 800 ms
    // pause.
    user.stop();
    // Give the page a moment to paint before it is photographed.
    QTimer::singleShot(800, [&, web] {
      photographed = save(*view.loginDialog(), out, "share_2_login");
      // Clicked only after the picture is taken, because the link leaves the page.
      web->page()->runJavaScript(QStringLiteral("document.getElementById('go').click()"));
    });
  });
  user.start(50);
  // Closes the dialog after a minute, so a login that never finishes cannot hold the click below
  // forever. With the dialog as context, the call is dropped if the dialog is gone by then.
  QTimer::singleShot(kWaitLimitMs, view.loginDialog(), [&] { view.loginDialog()->close(); });
  flickr->loginBtn->click();
  // A failed login skips the wait for albums, which could otherwise last a full minute.
  ok = ok && photographed && waitFor([&] { return flickr->albumsLoaded(); }) &&
       save(view, out, "share_3_albums");

  flickr->nameStr->setPlainText(QStringLiteral("Harbour at dusk"));
  flickr->descriptionStr->setPlainText(QStringLiteral("Three exposures, merged and tone-mapped."));
  flickr->shareBut->click();
  ok = ok && waitFor([&] { return !view.isSharing(); }) && save(view, out, "share_4_done");
  // Back to a default configuration, since the local server ends with this function.
  tarnwick::share::setShareApiConfig({});
  return ok;
}
