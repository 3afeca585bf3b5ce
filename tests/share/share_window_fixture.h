#pragma once
// The sharing window against an HTTPS loopback server that stands in for the photo services,
// with a certificate authority of the test's own, the settings, tokens, temporary files and log
// in folders of the test, and the program's engine client and main window for the shares.
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "main_window_fixture.h"
#include "share_view.h"
#include "support/loopback_http_server.h"

namespace share_testing {

// An album list of `count` albums, each named by its id, as the service writes one.
std::string albumList(int count);

class ShareWindowTest : public mainwindow_testing::MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A sharing window on the test server (the previous one is destroyed first).
  CShareView& newView(CMainWindow* mainWindow = nullptr);
  // A main window showing a picture of `size`, ready to save it.
  CMainWindow& windowWithPicture(QSize size);

  // What the user saw, in order: "message N" for each message box (answered with OK), "login"
  // for each web login (closed at once unless a test closes it otherwise).
  QStringList events;
  bool closeLogins = true;
  // Called as each web login shows, before it is closed.
  std::function<void()> whenLoginShows;
  // For whenLoginShows, with closeLogins off: the user closes the web login once it says why the
  // login cannot go on.
  static std::function<void()> closeLoginOnceItFails(CShareView& view);

  // The international service's base on the test server, "/intl/".
  static std::string route(const std::string& path) { return "/intl/index.php/" + path; }
  std::vector<tarnwick::testing::HttpRequest> requestsTo(const std::string& path) const;

  std::unique_ptr<tarnwick::testing::LoopbackHttpServer> server;
  QTemporaryDir scratch;  // the temporary-file folder and the user's data folder
  std::unique_ptr<CShareView> view_;

 private:
  std::unique_ptr<QObject> loginWatcher_;
};

}  // namespace share_testing
