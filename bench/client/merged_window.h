#pragma once
// The program's main window on the engine client, with three exposures of a test set merged as a
// user's merge does (alignment on), for the benchmarks of the window's controls. The caller makes
// the QApplication first.
#include "bracket_files.h"
#include "client_session.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

class CMainWindow;

namespace tarnwick::bench {

// Passes on Qt's warnings and worse to standard error, and nothing else.
void showOnlyQtWarnings();

class MergedWindow {
 public:
  // Writes the exposures at `megapixels`, shows the window with a view `viewWidth` pixels wide and
  // waits for the merge's previews.
  MergedWindow(const std::string& set, double megapixels, int viewWidth);
  ~MergedWindow();

  ClientSession& session() { return session_; }
  CMainWindow& window() { return *window_; }
  // The size of the working picture the merge made.
  QSize workingSize();

  static constexpr int kMergeRequest = 2;

 private:
  const QTemporaryDir folder_;
  BracketFiles bracket_;
  ClientSession session_;
  std::unique_ptr<CMainWindow> window_;
};

}  // namespace tarnwick::bench
