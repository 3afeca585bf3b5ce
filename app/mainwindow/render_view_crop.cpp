// The crop state: a crop chosen in the crop dialog becomes the view's new image, is announced as a
// CutValue, replayed from the undo history and reported as a CutRect for saves.
#include "render_view_widget.h"

#include "ip_client.h"
#include "pipeline_command.h"
#include "render_view_host.h"

#include <algorithm>

namespace {

constexpr int kCropRequest = 10;
// A crop this narrow or less collapses to a fixed tiny rectangle.
constexpr double kSmallestCrop = 5;

}  // namespace

void CRenderViewWidget::applyCutResult(const QVector<double>& cutResult) {
  if (cutResult.size() < 7) return;
  m_bCutApplied = true;
  const double cx = cutResult[0], cy = cutResult[1];
  const int cw = int(cutResult[2]), ch = int(cutResult[3]);
  const double IW = cutResult[5], IH = cutResult[6];
  m_imageWidth = turnedSideways() ? ch : cw;
  m_imageHeight = turnedSideways() ? cw : ch;

  // The dialog measured the turned picture; turn the rectangle back onto the working image and
  // add the origin of the crops before it.
  const QPointF origin = m_cutRect.topLeft();
  switch (m_rotation) {
    case 90:
      m_region = QRectF(IH - cy - ch, cx, ch, cw);
      break;
    case 180:
      m_region = QRectF(IW - cx - cw, IH - cy - ch, cw, ch);
      break;
    case 270:
      m_region = QRectF(cy, IW - cx - cw, ch, cw);
      break;
    default:
      m_region = QRectF(cx, cy, cw, ch);
      break;
  }
  m_region.translate(origin);

  const int W = m_viewSize.width(), H = m_viewSize.height();
  m_fitZoom = std::min({1.0, double(W) / cw, double(H) / ch});
  m_zoom = m_scale * m_fitZoom;
  const double screenWidth = std::min(int(cw * m_zoom), W), screenHeight = std::min(int(ch * m_zoom), H);
  m_displayWidth = turnedSideways() ? screenHeight : screenWidth;
  m_displayHeight = turnedSideways() ? screenWidth : screenHeight;
  if (m_region.width() <= kSmallestCrop || m_region.height() <= kSmallestCrop) {
    m_region = QRectF(0, 0, kSmallestCrop, kSmallestCrop);
    m_displayWidth = m_displayHeight = kSmallestCrop;
    m_zoom = 1.0;
  }
  m_requestWidth = m_displayWidth;
  m_requestHeight = m_displayHeight;

  const QVector<double> cut{m_region.x() * m_scale,
                            m_region.y() * m_scale,
                            m_region.width() * m_scale,
                            m_region.height() * m_scale,
                            m_displayWidth,
                            m_displayHeight,
                            m_zoom,
                            m_cutAspect,
                            double(m_imageWidth),
                            double(m_imageHeight)};
  emit updateCutValue(cut);
  m_mainWindow->setProcessing();
  if (g_pIPClient) g_pIPClient->setAlgorithmRect(EPA_CROP, cut, kCropRequest, false);
  m_cutRect = m_region;
  m_region.moveTopLeft(QPointF(0, 0));
  m_mainWindow->setZoomSliderValue(m_zoom);
  update();
}

void CRenderViewWidget::restoreCutValue(const QVector<double>& cut) {
  if (cut.size() < 10) return;
  m_mainWindow->setProcessing();
  if (g_pIPClient) g_pIPClient->setAlgorithmRect(EPA_CROP, cut, kCropRequest, true);
  m_cutRect = QRectF(cut[0] / m_scale, cut[1] / m_scale, cut[2] / m_scale, cut[3] / m_scale);
  m_region.moveTopLeft(QPointF(0, 0));
  m_displayWidth = m_requestWidth = cut[4] / m_scale;
  m_displayHeight = m_requestHeight = cut[5] / m_scale;
  m_zoom = cut[6];
  m_cutAspect = cut[7];
  m_imageWidth = int(cut[8]);
  m_imageHeight = int(cut[9]);
  m_mainWindow->setZoomSliderValue(m_zoom);
  window()->update();
  m_bCutApplied = true;
}

void CRenderViewWidget::getCutRect(QVector<double>& out) const {
  out << m_cutRect.x() << m_cutRect.y() << m_cutRect.width() << m_cutRect.height() << (m_bCutApplied ? 1.0 : 0.0);
}

void CRenderViewWidget::resetCut() {
  m_cutRect = QRectF(0, 0, 0, 0);
  m_cutAspect = 0;
  m_bCutApplied = false;
}
