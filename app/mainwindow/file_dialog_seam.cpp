#include "file_dialog_seam.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace tarnwick {
namespace {
FileDialogHook& hook() {
  static FileDialogHook instance;
  return instance;
}

// The program's own chooser rather than the desktop's, which would ignore the style sheet: it is
// dressed like every other window of the program. The chosen files, empty when cancelled.
QStringList runChooser(QWidget* parent, const SFileRequest& request, QFileDialog::FileMode mode,
                       QString* selectedFilter, QFileDialog::Options options = {}) {
  QFileDialog dialog(parent, request.caption, request.proposed, request.filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(mode);
  // After the mode, which would otherwise show files again in a chooser of folders.
  dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
  // Wide enough for the longest filter; the detail list gives the names what its other columns
  // leave, so sizes and dates are never cut short.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(820, 500)));
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // The name field's completion list is a window of its own: named, the style sheet finds it.
  if (const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    if (name->completer()) name->completer()->popup()->setObjectName(QStringLiteral("FileChooserCompletion"));
  if (dialog.exec() != QDialog::Accepted) return {};
  if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles();
}

}  // namespace

void setFileDialogHook(FileDialogHook h) { hook() = std::move(h); }

SFileAnswer chooseFile(QWidget* parent, const SFileRequest& request) {
  if (hook()) return hook()(request);
  SFileAnswer answer;
  answer.path = runChooser(parent, request, request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile,
                           &answer.selectedFilter)
                    .value(0);
  return answer;
}

QStringList chooseFiles(QWidget* parent, const SFileRequest& request) {
  SFileRequest open = request;
  open.save = false;
  if (!hook()) return runChooser(parent, open, QFileDialog::ExistingFiles, nullptr);
  const SFileAnswer answer = hook()(open);
  if (!answer.paths.isEmpty() || answer.path.isEmpty()) return answer.paths;
  return {answer.path};
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
  const SFileRequest request{false, caption, start, QString(), true};
  if (hook()) return hook()(request).path;
  return runChooser(parent, request, QFileDialog::Directory, nullptr,
                    QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks)
      .value(0);
}

}  // namespace tarnwick
