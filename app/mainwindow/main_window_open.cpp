// Opening a document: "Open a File", files dropped on the image view, and what every new document
// starts with.
#include "main_window.h"

#include "algorithm_widget.h"
#include "effect_widget.h"
#include "file_dialog_seam.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "render_view_widget.h"
#include "settings_path.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The open dialog's filter, with its two blanks after "*.png".
const char* const kOpenFilter =
    "Images (*.jpg *.jpeg *.jpe *.bmp *.gif *.tif *.tiff *.png  *.crw *.cr2 *.nef *.nrw *.arw *.srf *.sr2 *.pef "
    "*.orf *.rw2 *.raw *.raf *.dng *.mef *.rwl *.kdc *.hdr *.exr *.fff);; JPEG files (*.jpg *.jpeg *.jpe);; Windows "
    "Bitmap files (*.bmp);; Compuserv GIFs (*.gif);; Tagged Image File Format (*.tif *.tiff);; Portable Network "
    "Graphics files (*.png);; Canon RAWs (*.crw *.cr2);; Nikon RAWs (*.nef *.nrw);; Sony RAWs (*.arw *.srf *.sr2);; "
    "Pentax RAWs (*.pef);; Olympus RAWs (*.orf);; Panasonic RAWs (*.rw2 *.raw);; Fuji RAWs (*.raf);; Digital "
    "Negative (*.dng);; Mamiya RAWs (*.mef);; Leica RAWs (*.rwl);; Kodak RAWs (*.kdc);; Hasselblad RAWs (*.fff);; "
    "Imacon RAWs (*.fff);; HDR File (*.hdr *.exr)";

// The message shown for a file name that contains the import's path separator.
constexpr int kSeparatorMessage = 40;
constexpr int kPendingOpen = 4;
constexpr int kPendingReload = 8;

}  // namespace

void CMainWindow::showMessage(int id, const QString& text, const QString& detail) {
  CInformationDlg message(this, text);
  message.setMessage(id);
  if (!detail.isEmpty()) message.setDetail(detail);
  message.exec();
}

bool CMainWindow::refuseSeparatorInNames(const QStringList& paths) {
  for (const QString& path : paths)
    if (path.contains(QLatin1Char(';'))) {
      showMessage(kSeparatorMessage, tr("File names containing ';' cannot be opened: please rename \"%1\".")
                                         .arg(QFileInfo(path).fileName()));
      return true;
    }
  return false;
}

void CMainWindow::startNewDocument() {
  advanceGeneration();
  m_pEffectWidget->resetEffect();
  m_pRenderWidget->resetCut();
  m_rotationAngle = 0;
  m_pRenderWidget->m_rotation = 0;
  clearPhotoStrip();
  m_savedOnce = false;
  g_pIPClient->reset(-1, QString(), 0);
}

void CMainWindow::onOpenFile() {
  if (m_modified) {
    askToSave(kPendingOpen, 0);
    return;
  }
  openFile(QString());
}

void CMainWindow::openFile(const QString& given) {
  QString path = given;
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("qorzusession"));
  if (path.isEmpty()) {
    setEnabled(false);
    m_iconTimer->stop();
    const QString last = settings.value(QStringLiteral("lastopenpath")).toString();
    const QString folder = settings.contains(QStringLiteral("lastopenpath"))
                               ? QFileInfo(last).absolutePath()
                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    path = tarnwick::chooseFile(this, {false, tr("Open File"), folder, tr(kOpenFilter)}).path;
    m_iconTimer->start();
    setEnabled(true);
  }
  if (path.isEmpty() || refuseSeparatorInNames({path})) return;
  settings.setValue(QStringLiteral("lastopenpath"), path);
  settings.setValue(QStringLiteral("recentlyfileflag"), false);
  m_pendingFile = path;
  startNewDocument();
}

void CMainWindow::onDropUpdate(QStringList files) {
  if (m_processing) {
    showMessage(3, tr("Image is being processed, please wait ..."));
    return;
  }
  // Only the first file is imported and asked for a thumbnail; the others are tiles alone, so only
  // its name must be free of the import's separator.
  if (files.isEmpty() || refuseSeparatorInNames({files.first()})) return;
  m_droppedFiles = files;
  if (m_modified) {
    askToSave(kPendingReload, 0);
    return;
  }
  reloadDroppedFiles();
}

void CMainWindow::reloadDroppedFiles() {
  if (m_droppedFiles.isEmpty()) return;
  // After the save prompt the drop is loaded again from the kept list.
  m_pendingDropList = m_droppedFiles;
  startNewDocument();
}
