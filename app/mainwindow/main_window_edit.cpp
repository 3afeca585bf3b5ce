// Rotation, the crop and effect hand-over, saving and opening.
#include "main_window.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "cut_dlg.h"
#include "effect_widget.h"
#include "file_dialog_seam.h"
#include "ip_client.h"
#include "pipeline_command.h"
#include "render_view_widget.h"
#include "settings_path.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {
const QString kSession = QStringLiteral("qorzusession");
constexpr int kRotationStep = 3;
constexpr int kFullImageRequest = 15;
constexpr int kSaveRequest = 9;
const char* const kSaveFilter =
    "JPEG File (*.jpg);;Windows Bitmap File (*.bmp);;Portable Network Graphics File (*.png);;"
    "Tagged Image File Format (*.tif);;Tiff File 16-bit (*.tif);;HDR File (*.hdr)";

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
}  // namespace

void CMainWindow::rotateTo(int angle) {
  m_rotationAngle = angle;
  m_pRenderWidget->setRotation(angle);
  ParamRecord record;
  record.value = angle;
  m_pAlgorithmsWidget->pushHistory(kRotationStep, nullptr, record, false, false);
  setModified(true);
}

void CMainWindow::onRotateClockwise() { rotateTo((m_rotationAngle + 270) % 360); }

void CMainWindow::onRotateCounterClockwise() { rotateTo((m_rotationAngle + 90) % 360); }

void CMainWindow::onactCrop() {
  setProcessing();
  g_pIPClient->setAlgorithmValue(EPA_FULL_IMAGE, 0, kFullImageRequest, false, false);
}

void CMainWindow::onIPClientUpdateFullImg(int requestId, QImage image) {
  m_pRenderWidget->stopWait();
  m_processing = false;
  if (requestId == kFullImageRequest) {
    auto* dialog = new CCutDlg(this);
    dialog->setCutImage(image, 0, 0);
    if (dialog->exec() == QDialog::Rejected) m_pRenderWidget->zoomToFit();
  }
  setReadyState();
  m_pAlgorithmsWidget->setPanelEnabled(true);
}

void CMainWindow::applyCut(QImage image, QVector<double> cut) {
  if (image.isNull()) return;
  setModified(true);
  m_pRenderWidget->applyCutResult(cut);
}

void CMainWindow::onactEffect() {
  setProcessing();
  m_pEffectWidget->initEffectWidget();
}

int CMainWindow::execEffectDialog() {
  leaveProcessing();
  const int result = m_pEffectWidget->exec();
  if (result == 0) m_pRenderWidget->zoomToFit();
  return result;
}

void CMainWindow::startSave(const QString& path, int requestId, bool tiff16) {
  Zal::AlgorithmValues values{};
  QVector<QPoint> curve;
  m_pAlgorithmsWidget->getParameterValues(values.data(), curve);
  values[Zal::kRotationValue] = m_rotationAngle;
  // The effect's strength replaces the panel's blend value.
  m_pEffectWidget->getEffectValue(values[EPA_EFFECT], values[EPA_BLEND]);
  QVector<double> cut;
  m_pRenderWidget->getCutRect(cut);
  g_pIPClient->saveImage(path, values.data(), curve, cut, m_colorSpace, m_quality, tiff16, requestId, 0, 0, 1);
}

bool CMainWindow::onsaveFileAs() {
  setEnabled(false);
  m_iconTimer->stop();
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSession);
  const QString folder = settings.value(QStringLiteral("LastSavePath"), documentsFolder()).toString();
  const QString proposed = folder + '/' + QFileInfo(m_imageName).completeBaseName();
  const tarnwick::SFileAnswer answer =
      tarnwick::chooseFile(this, {true, tr("Save File"), proposed, tr(kSaveFilter)});
  m_iconTimer->start();
  setEnabled(true);
  m_save16Bit = answer.selectedFilter == QLatin1String("Tiff File 16-bit (*.tif)");
  m_savingHdr = answer.selectedFilter == QLatin1String("HDR File (*.hdr)");
  if (answer.path.isEmpty()) return false;

  m_saveFilePath = answer.path;
  m_pRenderWidget->endColorPicker();
  settings.setValue(QStringLiteral("LastSavePath"), QFileInfo(answer.path).absolutePath());
  setBusyState();
  m_pRenderWidget->startSaveWait();
  m_pAlgorithmsWidget->setPanelEnabled(false);
  m_processing = true;
  startSave(m_saveFilePath, kSaveRequest, m_save16Bit);
  m_savedOnce = true;
  return true;
}

void CMainWindow::onsaveFile() {
  if (!m_savedOnce) {
    m_pRenderWidget->endColorPicker();
    onsaveFileAs();
    return;
  }
  m_pRenderWidget->endColorPicker();
  setBusyState();
  m_pRenderWidget->startSaveWait();
  m_pAlgorithmsWidget->setPanelEnabled(false);
  m_processing = true;
  startSave(m_saveFilePath, kSaveRequest, m_save16Bit);
}

void CMainWindow::saveForShare(const QString& path, int requestId) { startSave(path, requestId, false); }

void CMainWindow::onOpenFile() {
  if (m_modified) {
    askToSave(4, 0);
    return;
  }
  openFile(QString());
}

void CMainWindow::openFile(const QString& given) {
  QString path = given;
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSession);
  if (path.isEmpty()) {
    const QString last = settings.value(QStringLiteral("lastopenpath")).toString();
    const QString folder = last.isEmpty() ? documentsFolder() : QFileInfo(last).absolutePath();
    QStringList patterns;
    for (const QStringList* list :
         {&CRenderViewWidget::kLdrSuffixes, &CRenderViewWidget::kRawSuffixes, &CRenderViewWidget::kHdrSuffixes})
      for (const QString& suffix : *list) patterns << "*." + suffix.toLower() << "*." + suffix;
    setEnabled(false);
    m_iconTimer->stop();
    path = tarnwick::chooseFile(this, {false, tr("Open File"), folder,
                                       tr("Image Files (%1)").arg(patterns.join(' '))})
               .path;
    m_iconTimer->start();
    setEnabled(true);
  }
  if (path.isEmpty()) return;
  settings.setValue(QStringLiteral("lastopenpath"), path);
  settings.setValue(QStringLiteral("recentlyfileflag"), false);
  m_pEffectWidget->resetEffect();
  m_pRenderWidget->resetCut();
  m_pRenderWidget->m_rotation = 0;
  m_rotationAngle = 0;
  m_savedOnce = false;
  m_pendingFile = path;
  g_pIPClient->reset(-1, QString(), 0);
}
