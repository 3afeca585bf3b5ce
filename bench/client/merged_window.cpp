/*
 * Builds a main window around a benchmark session's client and merges one bracket in it, so that
 * the session also records the answers to requests the window makes.
 */
#include "merged_window.h"

#include "main_window.h"
#include "register_resources.h"
#include "settings_path.h"
#include "support/process_stats.h"

#include <cstdio>

namespace tarnwick::bench {

void showOnlyQtWarnings() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
}

MergedWindow::MergedWindow(const std::string& set, double megapixels, int viewWidth) {
  settingsPath = folder_.filePath("tarnwick.ini");
  bracket_ = writeBracketFiles(folder_, set, megapixels);
  g_pIPClient = &session_.client();
  tarnwick::registerResources();
  window_ = std::make_unique<CMainWindow>(session_.client().base(), QString(), nullptr);
  // A view width of 1600 gives a window of 1931 by 1166, while the import below is given a view of
  // 1600 by 1066.
  window_->resize(viewWidth + 80 + 251, viewWidth * 2 / 3 + 100);
  window_->show();
  // The engine's trace lines would break up the table.
  const tarnwick::testing::QuietStdout quiet;
  session_.client().importImages(bracket_.joined(), true, false, kMergeRequest, 0, 0, viewWidth, viewWidth * 2 / 3, 0);
  // The small worker's answer ends the document's load, so the constructor returns with the merge
  // finished.
  ClientSession::runUntil([&] { return session_.firstSmallPreview(kMergeRequest) != nullptr; });
}

MergedWindow::~MergedWindow() {
  // The window is destroyed while the global pointer still holds the client; the session owns that
  // client, so the pointer is cleared, not deleted.
  window_.reset();
  g_pIPClient = nullptr;
}

QSize MergedWindow::workingSize() {
  int width = 0, height = 0;
  session_.client().getLDRCacheSize(width, height);
  return {width, height};
}

}  // namespace tarnwick::bench
