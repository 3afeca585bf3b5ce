// The engine client's pictures: the working image of an import or tone mapping, the previews that
// end the busy state by request id, and the full-resolution picture for the crop dialog.
#include "main_window.h"

#include "action_label.h"
#include "algorithm_widget.h"
#include "cut_dlg.h"
#include "ip_client.h"
#include "render_view_widget.h"

#include <QFileInfo>
#include <QSlider>

namespace {
// Request ids that come back with the pictures.
constexpr int kShowOnlyRequest = 1;
constexpr int kMergeRequest = 2;
constexpr int kReleasedValueRequest = 3;
constexpr int kOriginalSizeRequest = 6;
constexpr int kIgnoredRequest = 9;
constexpr int kCropRequest = 10;
constexpr int kEffectRequest = 11;
constexpr int kFullImageRequest = 15;
constexpr int kRefitRequest = 0;
}  // namespace

void CMainWindow::importForPanel(const QString& paths, bool align, bool antiGhost, int requestId) {
  m_pendingSetUp = SPanelSetUp{requestId, m_requestIdBase};
  g_pIPClient->importImages(paths, align, antiGhost, requestId, m_colorSpace, m_intent, m_pRenderWidget->width(),
                            m_pRenderWidget->height(), 0);
}

bool CMainWindow::takePanelSetUp(int requestId) {
  if (!m_pendingSetUp || m_pendingSetUp->requestId != requestId || m_pendingSetUp->generation != m_requestIdBase)
    return false;
  m_pendingSetUp.reset();
  return true;
}

void CMainWindow::onIPClientUpdateWorkingImg(int requestId, int width, int height, int, int, int state,
                                             const QString& text, bool single16Bit, const QString&, const QString&,
                                             const QString&, bool) {
  // The cancelled import of a close reports back here; the close then goes on.
  if (m_closeAfterImport) {
    completeCloseAfterImport();
    return;
  }
  m_save16Bit = single16Bit;
  m_workingState = state;
  if (state < 0) {
    m_pendingSetUp.reset();
    setImageName(QString());
    leaveProcessing();
    m_pAlgorithmsWidget->setModified(false);
    setInitialState();
    // The engine's reason, when it gave one (a merge that failed, for instance).
    showMessage(4, tr("Image cannot be loaded!"), text);
    return;
  }
  if (requestId == kReleasedValueRequest) {
    m_pRenderWidget->refreshPreview(kReleasedValueRequest);
    return;
  }
  // A new picture: no rotation, fitted to the view, the slider showing the fit (without zooming
  // again from its signal). The fit's preview is the answer that ends the busy state.
  m_rotationAngle = 0;
  m_pRenderWidget->m_rotation = 0;
  m_pRenderWidget->setImageInfo(width, height, 1.0);
  const double fit = m_pRenderWidget->calcFitZoom();
  m_pRenderWidget->setZoom(fit, requestId, false);
  setZoomSliderValue(fit);
}

void CMainWindow::showResult(const QImage& image) {
  m_pRenderWidget->setResultImage(image, true);
  m_pRenderWidget->centerImage();
  leaveProcessing();
}

void CMainWindow::onIPClientUpdateResultImg(int requestId, const QImage& image) {
  if (image.isNull()) return;
  if (m_workingState < 0) {
    // No document: the answer only ends the busy state.
    m_processing = false;
    m_pRenderWidget->stopWait();
    m_pAlgorithmsWidget->setPanelEnabled(true);
    return;
  }
  switch (requestId) {
    case kOpenRequest:
      if (m_currentImagePath.isEmpty() || !takePanelSetUp(requestId)) break;
      m_pAlgorithmsWidget->reloadPresetList();
      classifyImageType(m_currentImagePath);
      if (m_imageType == QLatin1String("LDR") && !m_save16Bit) {
        m_pAlgorithmsWidget->initForLdrImage();
      } else if (m_imageType == QLatin1String("RAW") || m_save16Bit) {
        // A single 16-bit picture is edited like a camera-raw one, and saved as the user chooses.
        m_pAlgorithmsWidget->initForRawImage();
        m_save16Bit = false;
      } else if (m_imageType == QLatin1String("HDR")) {
        m_pAlgorithmsWidget->initForHdrImage();
      }
      break;
    case kShowOnlyRequest:
      m_pRenderWidget->setResultImage(image, true);
      m_pRenderWidget->centerImage();
      return;
    case kMergeRequest:
      if (!takePanelSetUp(requestId)) break;
      m_pAlgorithmsWidget->initForMergedImage(true);
      if (m_currentTile)
        setImageName(QFileInfo(m_currentTile->property("src_path").toString()).completeBaseName() +
                     tr("_1And%1More").arg(m_selectedTiles.size() - 1));
      m_pAlgorithmsWidget->reloadPresetList();
      break;
    case kOriginalSizeRequest:
      // The 1:1 view keeps its position.
      m_pRenderWidget->setResultImage(image, true);
      leaveProcessing();
      return;
    case kIgnoredRequest:
      return;
    case kCropRequest:
    case kEffectRequest: {
      // The picture changed size: fit it again; that answer (id 0) ends the busy state.
      const double fit = m_pRenderWidget->calcFitZoom();
      m_pRenderWidget->setZoom(fit, kRefitRequest, false);
      setZoomSliderValue(fit);
      m_pAlgorithmsWidget->setPanelEnabled(true);
      return;
    }
    default:
      break;
  }
  showResult(image);
}

void CMainWindow::onIPClientUpdateFullImg(int requestId, QImage image) {
  m_processing = false;
  m_pRenderWidget->stopWait();
  if (requestId != kFullImageRequest) return;
  // The window is the dialog's one owner: it deletes the dialog after its run, and a guarded
  // pointer never deletes it twice, also when a second answer arrives while one runs.
  delete m_cropDialog;
  m_cropDialog = new CCutDlg(this);
  const QPointer<CCutDlg> dialog = m_cropDialog;
  dialog->setCutImage(image, 0, 0);
  // Confirm closes the dialog before it hands the crop over, so both endings give 0.
  if (dialog->exec() == 0) m_pRenderWidget->zoomToFit();
  delete dialog;
  setReadyState();
  m_pAlgorithmsWidget->setPanelEnabled(true);
}
