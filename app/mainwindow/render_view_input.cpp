// Pointer input: drag panning within the pan limits, wheel zoom, the colour picker, and dropped
// files.
#include "render_view_widget.h"

#include "render_view_host.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

// Turns pointer input on the image view into pans, zoom steps, colour picks and lists of dropped
// files. During a drag, movePan decides how far each screen axis may go and leaves the step in
// m_panDelta, and updateRegionFromPan turns that step into image coordinates for the current
// rotation. Releasing the button clips the region to the image and asks for a new preview. The
// wheel only moves the owner's zoom slider, which in turn zooms the view. The suffix lists are in
// upper case, so a suffix must be converted before it is looked up.
const QStringList CRenderViewWidget::kLdrSuffixes{"JPG", "JPEG", "JPE", "BMP", "GIF", "TIF", "TIFF", "PNG"};
const QStringList CRenderViewWidget::kRawSuffixes{"FFF", "KDC", "RWL", "MEF", "DNG", "RAF", "RAW", "RW2", "ORF",
                                                  "PEF", "SR2", "SRF", "ARW", "NRW", "NEF", "CR2", "CRW"};
const QStringList CRenderViewWidget::kHdrSuffixes{"EXR", "HDR"};

namespace {

constexpr int kWheelStep = 5;
constexpr int kPanRequest = 1;

// One pan limit: the region coordinate `c` along the step's axis stops at the image's near edge
// (c at 0) and at the middle of the image (c at `half`). `sign` is +1 where a positive step moves
// the coordinate toward 0 and -1 where the rotation reverses it.
bool panLimitReached(double c, int half, int step, int sign, double nearEdge = 0.00001) {
  // For example, with `c` at 0, a step of 5 and sign 1, `toward` is 5 and the pan stops, while a
  // step of -5 passes, so the picture can still be dragged back. With sign -1 the two swap.
  const int toward = step * sign;
  return (c <= nearEdge && toward > 0) || (c >= half && toward < 0);
}

}  // namespace

void CRenderViewWidget::mousePressEvent(QMouseEvent* event) {
  m_lastMousePos = event->pos();
  m_bMousePressed = true;
  rotateCache();
  if (!isEnabled() || m_resultImage.isNull()) return;
  if (!m_bPickerMode)
    setCursor(Qt::ClosedHandCursor);
  else if (event->button() == Qt::LeftButton)
    pick(event->pos());
}

void CRenderViewWidget::pick(const QPoint& position) {
  // The preview's own pixels as they are drawn now; the edges themselves report nothing.
  const QPoint drawn = resultPosition();
  const QRect area = m_pickArea.translated(drawn);
  // The comparisons are strict: an area starting at 10 and 100 wide accepts x from 11 to 109.
  const bool inside = area.left() < position.x() && position.x() < area.left() + area.width() &&
                      area.top() < position.y() && position.y() < area.top() + area.height();
  if (!inside) return;
  const QPoint pixel = position - drawn;
  if (m_resultImage.valid(pixel)) emit colorOfPoint(m_resultImage.pixel(pixel));
}

void CRenderViewWidget::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (m_bPickerCursor) return;
  if (m_bMousePressed && m_pannable) {
    const QPoint delta = event->pos() - m_lastMousePos;
    m_bPanned = true;
    movePan(delta.x(), delta.y());
    updateRegionFromPan();
    // Moved on after each event, so the next delta holds only the new movement and not the whole
    // drag.
    m_lastMousePos = event->pos();
  }
  update();
}

double& CRenderViewWidget::requestExtentOnScreen(bool horizontal) {
  // The request size is kept along the image's own axes. At 90 or 270 degrees the screen's
  // horizontal runs along the image's height, so the two members swap. It returns a reference
  // because movePan reduces the value in place.
  return horizontal != turnedSideways() ? m_requestWidth : m_requestHeight;
}

double CRenderViewWidget::requestExtentOnScreen(bool horizontal) const {
  return horizontal != turnedSideways() ? m_requestWidth : m_requestHeight;
}

void CRenderViewWidget::movePan(int dx, int dy) {
  const int zoomedWidth = int(m_imageWidth * m_zoom), zoomedHeight = int(m_imageHeight * m_zoom);
  const int Ws = turnedSideways() ? zoomedHeight : zoomedWidth;
  const int Hs = turnedSideways() ? zoomedWidth : zoomedHeight;
  // One step along the screen's horizontal or vertical, unless that axis is at its limit.
  const auto step = [&](bool horizontal, int d) {
    int& delta = horizontal ? m_panDelta.rx() : m_panDelta.ry();
    if (horizontal ? isPanBlockedX(d) : isPanBlockedY(d)) {
      // A blocked axis must report a zero step, because updateRegionFromPan moves the region by
      // m_panDelta whether or not the picture moved.
      delta = 0;
      return;
    }
    delta = d;
    (horizontal ? m_panOffset.rx() : m_panOffset.ry()) += d;
    (horizontal ? m_imageOrigin.rx() : m_imageOrigin.ry()) += d;
    // The extent shrinks by the step's size in either direction. This is a running estimate for
    // the limit checks; mouseReleaseEvent computes it afresh from the clipped region.
    requestExtentOnScreen(horizontal) -= std::abs(d);
  };
  // Only an axis on which the picture is larger than the view pans here. A 4000 by 3000 image at
  // zoom 0.25 is 1000 by 750, so in an 800 by 800 view it moves sideways only.
  if (Ws <= width() && Hs > height()) {
    m_panOffset.rx() = 0;
    m_panDelta.rx() = 0;
    step(false, dy);
  } else if (Ws > width() && Hs <= height()) {
    m_panOffset.ry() = 0;
    m_panDelta.ry() = 0;
    step(true, dx);
  } else {
    step(true, dx);
    step(false, dy);
  }
}

bool CRenderViewWidget::isPanBlockedX(int dx) const {
  // No limit applies while the requested part still covers more than half of the view: in a view
  // 1000 wide, an extent of 600 is never blocked.
  if (requestExtentOnScreen(true) > width() / 2) return false;
  const int halfWidth = m_imageWidth / 2, halfHeight = m_imageHeight / 2;
  switch (m_rotation) {
    case 90:
      // The axis and sign in each case must match updateRegionFromPan: at 90 degrees a step to the
      // right lowers the region's y, hence y with sign 1.
      return panLimitReached(m_region.y(), halfHeight, dx, 1, 0.0);
    case 180:
      return panLimitReached(m_region.x(), halfWidth, dx, -1);
    case 270:
      return panLimitReached(m_region.y(), halfHeight, dx, -1);
    default:
      return panLimitReached(m_region.x(), halfWidth, dx, 1);
  }
}

bool CRenderViewWidget::isPanBlockedY(int dy) const {
  if (requestExtentOnScreen(false) > height() / 2) return false;
  const int halfWidth = m_imageWidth / 2, halfHeight = m_imageHeight / 2;
  switch (m_rotation) {
    case 90:
      return panLimitReached(m_region.x(), halfWidth, dy, -1);
    case 180:
      return panLimitReached(m_region.y(), halfHeight, dy, -1);
    case 270:
      return panLimitReached(m_region.x(), halfWidth, dy, 1);
    default:
      return panLimitReached(m_region.y(), halfHeight, dy, 1);
  }
}

void CRenderViewWidget::updateRegionFromPan() {
  m_bPanned = true;
  // Screen pixels divided by the zoom give image pixels. At zoom 0.5 a step of 10 to the right is
  // 20: upright, x goes from 100 to 80; at 180 degrees, from 100 to 120.
  const double ddx = m_panDelta.x() / m_zoom, ddy = m_panDelta.y() / m_zoom;
  switch (m_rotation) {
    case 90:
      m_region.translate(ddy, -ddx);
      break;
    case 180:
      m_region.translate(ddx, ddy);
      break;
    case 270:
      m_region.translate(-ddy, ddx);
      break;
    default:
      m_region.translate(-ddx, -ddy);
      break;
  }
}

void CRenderViewWidget::clipRequestRegion() {
  QRectF& r = m_requestRegion;
  r = m_region;
  // setLeft moves the edge and keeps the right side, so the width shrinks: x -20 with width 100
  // becomes x 0 with width 80. m_region itself stays unclipped.
  if (r.x() < 0) r.setLeft(0);
  if (r.y() < 0) r.setTop(0);
  if (r.right() > m_imageWidth) r.setRight(m_imageWidth);
  if (r.bottom() > m_imageHeight) r.setBottom(m_imageHeight);
}

void CRenderViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  m_bMousePressed = false;
  if (isEnabled() && !m_resultImage.isNull()) {
    if (!m_bPickerMode) {
      setCursor(Qt::OpenHandCursor);
    } else if (event->button() == Qt::RightButton) {
      emit mouseStyleChange();
      // Clearing this lets the same release pass the check below and lets later moves pan again.
      m_bPickerCursor = false;
      setCursor(Qt::OpenHandCursor);
    }
  }
  if (m_bPickerCursor) return;
  m_lastMousePos = event->pos();
  if (!m_pannable) return;
  clipRequestRegion();
  // Image pixels back to screen pixels: a clipped region 400 wide at zoom 0.5 asks for 200.
  m_requestWidth = m_requestRegion.width() * m_zoom;
  m_requestHeight = m_requestRegion.height() * m_zoom;
  requestPreview(kPanRequest, true, m_zoom);
}

void CRenderViewWidget::wheelEvent(QWheelEvent* event) {
  QWidget::wheelEvent(event);
  // The slider must not move while there is no picture, an animation runs or the owner is
  // processing, since each change of its value makes the owner zoom.
  if (animating() || m_resultImage.isNull() || m_mainWindow->isProcessing()) return;
  QSlider* slider = m_mainWindow->zoomSlider();
  const int delta = event->angleDelta().y();
  int value = slider->value();
  if (delta >= 1)
    value += kWheelStep;
  else if (delta < 0)
    value -= kWheelStep;
  slider->setValue(value);
}

void CRenderViewWidget::enterEvent(QEvent* event) {
  QWidget::enterEvent(event);
  if (m_resultImage.isNull()) {
    setCursor(Qt::ArrowCursor);
  } else if (isEnabled()) {
    // The picker takes hold of the pointer only on entry; from then on m_bPickerCursor keeps moves
    // and releases from panning.
    m_bPickerCursor = m_bPickerMode;
    setCursor(m_bPickerMode ? *m_pickerCursor : QCursor(Qt::OpenHandCursor));
  }
}

void CRenderViewWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (isEnabled()) setCursor(Qt::ArrowCursor);
}

void CRenderViewWidget::endColorPicker() {
  m_bPickerMode = false;
  // The picker cursor would otherwise keep the view from panning until the pointer re-enters.
  m_bPickerCursor = false;
  setCursor(Qt::OpenHandCursor);
  m_mainWindow->endPanelPicker();
}

// Anything may be dragged in, as Qt delivers a drop only after the drag was accepted; dropEvent
// does the sorting by suffix.
void CRenderViewWidget::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void CRenderViewWidget::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void CRenderViewWidget::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void CRenderViewWidget::dropEvent(QDropEvent* event) {
  QStringList taken;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Only files of this machine: a web address would otherwise become a path in the working folder.
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (kLdrSuffixes.contains(suffix) || kRawSuffixes.contains(suffix) || kHdrSuffixes.contains(suffix))
      taken << path;
  }
  // A mixed drop keeps its usable files in their order, and a drop without one sends no signal.
  if (!taken.isEmpty()) emit dropData(taken);
  event->acceptProposedAction();
}
