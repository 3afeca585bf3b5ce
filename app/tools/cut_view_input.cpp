// The crop canvas's input: grabbing and dragging the crop's corners, edges and inside, the hover
// cursor, the wheel zoom and the keys.
#include "cut_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace tarnwick::crop;

void CCutView::updateHoverCursor(QPointF pos) { setCursor(cursorFor(handleAt(pos, m_cropView), false)); }

void CCutView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  layOut();
  m_pressPoint = event->localPos();
  const Handle handle = handleAt(m_pressPoint, m_cropView);
  if (handle == Handle::None) return;
  m_mode = handle;
  m_pressed = true;
  setCursor(cursorFor(handle, true));
}

void CCutView::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (m_image.isNull()) return;
  layOut();
  if (!m_pressed) updateHoverCursor(event->localPos());
  m_delta = QPointF();
  const bool largerThanLimit = qRound(m_cropView.width()) > qRound(m_limitView.width()) &&
                               qRound(m_cropView.height()) > qRound(m_limitView.height());
  if (m_pressed && m_mode != Handle::None && !largerThanLimit)
    m_delta = clampDrag(m_mode, event->localPos() - m_pressPoint, m_cropView, m_limitView, m_ratio);
  update();
}

void CCutView::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  m_pressed = false;
  if (m_mode != Handle::None) {
    const QRectF dragged = dragRect(m_mode, m_crop, m_delta / m_k);
    // A resize that would put an edge beyond the picture is taken back.
    if (!resizes(m_mode) || !leavesLimit(m_mode, dragged, m_limit, true)) m_crop = dragged;
    m_mode = Handle::None;
  }
  m_delta = QPointF();
  layOut();
  updateHoverCursor(event->localPos());
  update();
}

void CCutView::wheelEvent(QWheelEvent* event) {
  zoomSteps(wheelSteps(event->angleDelta().y()), event->position());
}

void CCutView::keyPressEvent(QKeyEvent* event) {
  // Return belongs to the dialog's size edits, never to the canvas.
  if (event->key() == Qt::Key_Return) return;
  QWidget::keyPressEvent(event);
}

void CCutView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setCursor(Qt::ArrowCursor);
}

bool CCutView::eventFilter(QObject* watched, QEvent* event) {
  // Over the size label and the cut button the pointer takes no handle.
  if ((watched == pbtCut || watched == sizeLabel) && event->type() == QEvent::Enter) setCursor(Qt::ArrowCursor);
  return QWidget::eventFilter(watched, event);
}
