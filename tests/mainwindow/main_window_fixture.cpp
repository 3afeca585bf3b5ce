/*
 * Gives each test a main window with its own settings file, while a single engine client is shared
 * by the whole run. Before a test, the settings path and client globals are set and hooks are
 * installed that answer modal dialogs and file choosers, so that none of them waits for a user;
 * the hooks log what they saw for the test to compare. The test then builds its window, may swap
 * in other answers, and processes events through the wait helpers so that queued results arrive.
 * Afterwards the window is destroyed first, while the hooks and the client it was built on are
 * still in place.
 */
#include "main_window_fixture.h"

#include "information_dlg.h"
#include "ip_client.h"
#include "is_save.h"
#include "register_resources.h"
#include "settings_path.h"
#include "support/test_images.h"
#include "support/wait_limits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>

namespace mainwindow_testing {

namespace {

QApplication& application() {
  // QApplication keeps references to argc and argv, so they are static like the application and,
  // being set up before it, outlive it.
  static int argc = 1;
  static char name[] = "main_window_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

Zal::CIPClient* sharedClient = nullptr;

Zal::CIPClient& client() {
  application();
  // Built on first use. The application object, the working directory and the resources must be in
  // place before the client is constructed.
  if (!sharedClient) {
    QDir::setCurrent(QString::fromStdString(tarnwick::testing::programPath("")));
    tarnwick::registerResources();
    sharedClient = new Zal::CIPClient;
  }
  return *sharedClient;
}

// The client goes when the tests end, and its workers stop with it: a job still under way at exit
// would run on while the libraries' data are torn down around it.
class ClientEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete sharedClient;
    sharedClient = nullptr;
  }
};

// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] const auto* const kClientEnvironment = ::testing::AddGlobalTestEnvironment(new ClientEnvironment);

}  // namespace

void MainWindowTest::SetUp() {
  ASSERT_TRUE(home_.isValid());
  settingsPath = home_.filePath("tarnwick.ini");
  g_pIPClient = &client();
  answerDialogs(tarnwick::DialogAnswer::Ok);
  answerFileDialogs(QString());
}

void MainWindowTest::TearDown() {
  window_.reset();
  // The hooks capture this test object and must not stay installed once it is gone.
  tarnwick::setModalHook({});
  tarnwick::setFileDialogHook({});
  g_pIPClient = nullptr;
}

CMainWindow& MainWindowTest::newWindow() {
  // Without this reset, make_unique would build the new window while the old one still exists.
  // References from earlier calls dangle from here on.
  window_.reset();
  window_ = std::make_unique<CMainWindow>(g_pIPClient->base(), QString(), nullptr);
  return *window_;
}

void MainWindowTest::answerDialogs(tarnwick::DialogAnswer answer) {
  tarnwick::setModalHook([this, answer](QDialog& dialog) {
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog))
      dialogs_ << QString("message %1").arg(message->messageId());
    else if (qobject_cast<CIsSave*>(&dialog))
      dialogs_ << "save prompt";
    else
      dialogs_ << "about";
    return answer;
  });
}

void MainWindowTest::answerSavePrompt(tarnwick::DialogAnswer prompt) {
  tarnwick::setModalHook([this, prompt](QDialog& dialog) {
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog)) {
      dialogs_ << QString("message %1").arg(message->messageId());
      return tarnwick::DialogAnswer::Ok;
    }
    // Whatever is not a message box is logged as the save prompt, the about box included.
    dialogs_ << "save prompt";
    return prompt;
  });
}

void MainWindowTest::answerFileDialogs(const QString& path, const QString& filter) {
  tarnwick::setFileDialogHook([this, path, filter](const tarnwick::SFileRequest& request) {
    fileCaptions_ << request.caption;
    return tarnwick::SFileAnswer{path, filter};
  });
}

QString MainWindowTest::writeImageFile(const QString& name, QSize size) {
  QImage picture(size, QImage::Format_RGB888);
  picture.fill(QColor(120, 90, 60));
  const QString path = home_.filePath(name);
  picture.save(path);
  return path;
}

bool MainWindowTest::waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(tarnwick::testing::waitLimitMs(30000));
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asking once more counts a condition that came true in the last round before the deadline.
  return done();
}

bool MainWindowTest::waitUntilReady(CMainWindow& window) {
  QDeadlineTimer deadline(tarnwick::testing::waitLimitMs(240000));
  while (!deadline.hasExpired() && (window.isProcessing() || g_pIPClient->isImporting()))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The last preview of the fit may follow the one that ended the busy state.
  QDeadlineTimer settle(300);
  while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The result looks at the busy state alone; an import still running at the deadline does not
  // make it false.
  return !window.isProcessing();
}

QString MainWindowTest::saveAs(CMainWindow& window, const QString& name, const QString& filter) {
  // This answer stays installed after the return, so later file choosers get the same path until
  // another answer is set.
  answerFileDialogs(home_.filePath(name), filter);
  // Older entries would end the wait below at once and spoil the comparison with the single
  // expected message.
  dialogs_.clear();
  EXPECT_TRUE(window.onsaveFileAs());
  // The save ends with its message; on a slow build the window may not be busy with it yet.
  EXPECT_TRUE(waitFor([&] { return !dialogs_.isEmpty(); }));
  EXPECT_TRUE(waitUntilReady(window));
  EXPECT_EQ(dialogs_, QStringList({"message 1"}));
  return window.saveFilePath();
}

}  // namespace mainwindow_testing
