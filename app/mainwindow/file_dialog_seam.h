#pragma once
// The file choosers of the main window, with a hook that answers them in tests.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarnwick {

// What a file chooser is asked: save or open, caption, proposed file or folder, filter list, and
// whether it chooses a folder rather than files.
struct SFileRequest {
  bool save;
  QString caption;
  QString proposed;
  QString filter;
  bool folder = false;
};
// The chosen file (empty when cancelled) and the filter it was chosen under; a chooser of several
// files answers with all of them in `paths` (a hook may answer a single file in `path` instead).
struct SFileAnswer {
  QString path;
  QString selectedFilter;
  QStringList paths = {};
};
using FileDialogHook = std::function<SFileAnswer(const SFileRequest&)>;

// Installs the hook that answers every file chooser from now on; an empty hook shows the platform's
// dialogs again. GUI thread only.
void setFileDialogHook(FileDialogHook hook);

SFileAnswer chooseFile(QWidget* parent, const SFileRequest& request);

// Asks for any number of existing files (`request.save` is ignored); empty when cancelled.
QStringList chooseFiles(QWidget* parent, const SFileRequest& request);

// Asks for an existing folder, starting in `start`, showing folders only and not resolving
// symbolic links; empty when cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);

}  // namespace tarnwick
