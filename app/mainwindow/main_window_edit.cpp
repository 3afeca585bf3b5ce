// Rotation, the crop and effect hand-over, and saving.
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
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {
constexpr int kRotationStep = 3;
// Request ids passed to the engine client, one for the crop's full image and one for the user's
// saves; saveForShare passes its caller's id instead.
constexpr int kFullImageRequest = 15;
constexpr int kSaveRequest = 9;
// onsaveFileAs recognises the 16-bit TIFF and HDR entries by their whole text, so a change to
// either here has to be made there too.
const char* const kSaveFilter =
    "JPEG File (*.jpg);;Windows Bitmap File (*.bmp);;Portable Network Graphics File (*.png);;"
    "Tagged Image File Format (*.tif);;Tiff File 16-bit (*.tif);;HDR File (*.hdr)";

QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// The save worker writes the format its file name names; a name typed without a suffix gets the
// suffix of the chosen file type.
QString withFilterSuffix(const QString& path, const QString& filter) {
  // "photo" with "Tiff File 16-bit (*.tif)" becomes "photo.tif". Whatever follows the last dot
  // counts as a suffix, so "photo.v2" stays as it is, and so does a name whose filter holds no
  // "*." pattern.
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  return m.hasMatch() ? path + '.' + m.captured(1) : path;
}
}  // namespace

void CMainWindow::rotateTo(int angle) {
  m_rotationAngle = angle;
  m_pRenderWidget->setRotation(angle);
  ParamRecord record;
  record.value = angle;
  m_pAlgorithmsWidget->pushHistory(kRotationStep, nullptr, record, false, false);
  setModified(true);
}

// Angles count counterclockwise within 0 to 270. Adding 270 turns back by 90 without going
// negative: 0 becomes 270, and 90 becomes 360 % 360 = 0.
void CMainWindow::onRotateClockwise() { rotateTo((m_rotationAngle + 270) % 360); }

void CMainWindow::onRotateCounterClockwise() { rotateTo((m_rotationAngle + 90) % 360); }

// Only requests the full image; the window is busy from before the request is sent.
void CMainWindow::onactCrop() {
  setProcessing();
  g_pIPClient->setAlgorithmValue(EPA_FULL_IMAGE, 0, kFullImageRequest, false, false);
}

// The image is only tested for null; the crop itself travels as the values in `cut`, and startSave
// asks the view for them again.
void CMainWindow::applyCut(QImage image, QVector<double> cut) {
  if (image.isNull()) return;
  setModified(true);
  m_pRenderWidget->applyCutResult(cut);
}

// The busy state set here ends in execEffectDialog or in abandonEffectOpening.
void CMainWindow::onactEffect() {
  setProcessing();
  m_pEffectWidget->initEffectWidget();
}

// Busy has to end first, because exec does not return until the dialog is closed.
int CMainWindow::execEffectDialog() {
  leaveProcessing();
  const int result = m_pEffectWidget->exec();
  if (result == 0) m_pRenderWidget->zoomToFit();
  return result;
}

void CMainWindow::abandonEffectOpening(int messageId, const QString& text) {
  leaveProcessing();
  showMessage(messageId, text);
}

// Values start at zero, and the panel fills them first. Rotation and effect are written afterwards
// so that the panel's values cannot replace them.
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

// True means that a save was started, not that it succeeded; the engine client reports the outcome
// later.
bool CMainWindow::onsaveFileAs() {
  // The chooser runs while events are still handled, so the window is disabled and the icon timer
  // stopped meanwhile. Both are restored before the cancel test, so each way out leaves them
  // working.
  setEnabled(false);
  m_iconTimer->stop();
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(kSessionGroup);
  const QString folder = settings.value(QStringLiteral("LastSavePath"), documentsFolder()).toString();
  // Only the last suffix is removed: "a.b.jpg" proposes "a.b".
  const QString proposed = folder + '/' + QFileInfo(m_imageName).completeBaseName();
  const tarnwick::SFileAnswer answer =
      tarnwick::chooseFile(this, {true, tr("Save File"), proposed, tr(kSaveFilter)});
  m_iconTimer->start();
  setEnabled(true);
  // A cancelled dialog leaves the format of the next silent Save as it was.
  if (answer.path.isEmpty()) return false;
  m_save16Bit = answer.selectedFilter == QLatin1String("Tiff File 16-bit (*.tif)");
  m_savingHdr = answer.selectedFilter == QLatin1String("HDR File (*.hdr)");

  m_saveFilePath = withFilterSuffix(answer.path, answer.selectedFilter);
  m_pRenderWidget->endColorPicker();
  settings.setValue(QStringLiteral("LastSavePath"), QFileInfo(answer.path).absolutePath());
  setBusyState();
  m_pRenderWidget->startSaveWait();
  m_pAlgorithmsWidget->setPanelEnabled(false);
  m_processing = true;
  startSave(m_saveFilePath, kSaveRequest, m_save16Bit);
  // From here on onsaveFile reuses this path and format without asking.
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

// Leaves the document's save path, format and busy state untouched, and never asks for 16-bit
// TIFF.
void CMainWindow::saveForShare(const QString& path, int requestId) { startSave(path, requestId, false); }
