#include "file_dialog_seam.h"

#include <QFileDialog>

namespace tarnwick {
namespace {
FileDialogHook& hook() {
  static FileDialogHook instance;
  return instance;
}
}  // namespace

void setFileDialogHook(FileDialogHook h) { hook() = std::move(h); }

SFileAnswer chooseFile(QWidget* parent, const SFileRequest& request) {
  if (hook()) return hook()(request);
  SFileAnswer answer;
  answer.path = request.save ? QFileDialog::getSaveFileName(parent, request.caption, request.proposed,
                                                             request.filter, &answer.selectedFilter)
                             : QFileDialog::getOpenFileName(parent, request.caption, request.proposed,
                                                             request.filter, &answer.selectedFilter);
  return answer;
}

QStringList chooseFiles(QWidget* parent, const SFileRequest& request) {
  if (!hook()) return QFileDialog::getOpenFileNames(parent, request.caption, request.proposed, request.filter);
  SFileRequest open = request;
  open.save = false;
  const SFileAnswer answer = hook()(open);
  if (!answer.paths.isEmpty() || answer.path.isEmpty()) return answer.paths;
  return {answer.path};
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
  if (hook()) return hook()({false, caption, start, QString(), true}).path;
  return QFileDialog::getExistingDirectory(parent, caption, start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

}  // namespace tarnwick
