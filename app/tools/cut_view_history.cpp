// The crop history: each press of the cut button cuts the picture down to the crop; undo, redo and
// reset step through the cuts, rebuilding each state from the picture the canvas received.
#include "cut_view.h"

using namespace tarnwick::crop;

namespace {

// Turns a point of a picture of `size` about the picture's centre.
QTransform turnAboutCentre(QSize size, double angle) {
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotate(angle);
  t.translate(-centre.x(), -centre.y());
  return t;
}

// The picture turned by `angle` degrees; the picture itself when it is not turned.
QImage turned(const QImage& image, double angle) {
  return angle == 0 ? image : image.transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
}

}  // namespace

void CCutView::clearHistory() {
  m_undo.clear();
  m_redo.clear();
}

void CCutView::onCut() {
  layOut();
  if (m_image.isNull()) return;
  if (qRound(m_cropView.width() / m_zoom) == m_image.width() && qRound(m_cropView.height() / m_zoom) == m_image.height())
    return;
  // The crop in pixels of the picture as shown (turned when the canvas is turned), measured from
  // the shown picture's corner.
  const QImage shown = turned(m_image, m_angle);
  const QPointF corner = baseToView().inverted().map(m_bounds.topLeft());
  const QRect area = pixelArea(QRectF((m_crop.topLeft() - corner) / m_fitZoom, m_crop.size() / m_fitZoom), shown.size());
  const QImage cut = shown.copy(area);

  // The state moves by the pixels actually cut. A turned cut starts at a point of the current
  // picture that the turn about the received picture's centre carries into the new frame.
  const QTransform shownFromCurrent = QImage::trueMatrix(QTransform().rotate(m_angle), m_image.width(), m_image.height());
  const QPointF start = shownFromCurrent.inverted().map(QPointF(area.topLeft()));
  CutRecord next;
  next.info = {double(area.x()), double(area.y()), double(cut.width()), double(cut.height())};
  next.offset = turnAboutCentre(m_sourceImage.size(), m_angle).map(m_current.offset + start);
  next.angle = m_current.angle + m_angle;

  m_redo.clear();
  m_undo.push(m_current);
  m_current = next;
  const bool wasTurned = m_angle != 0;
  // The cut picture stands upright in its own frame.
  m_angle = 0;
  showHistoryState(cut);
  if (wasTurned) emit sigInitRotateSlider();
}

QImage CCutView::rebuild(const CutRecord& record) const {
  const QImage source = turned(m_sourceImage, record.angle);
  const QTransform toTurnedPixels =
      QImage::trueMatrix(QTransform().rotate(record.angle), m_sourceImage.width(), m_sourceImage.height());
  const QPointF corner =
      toTurnedPixels.map(turnAboutCentre(m_sourceImage.size(), record.angle).inverted().map(record.offset));
  return source.copy(QRect(corner.toPoint(), QSize(qRound(record.info.value(2)), qRound(record.info.value(3)))));
}

void CCutView::stepHistory(QStack<CutRecord>& from, QStack<CutRecord>& to) {
  if (from.isEmpty()) return;
  to.push(m_current);
  m_current = from.pop();
  m_angle = 0;
  showHistoryState(rebuild(m_current));
}

void CCutView::onUndo() { stepHistory(m_undo, m_redo); }

void CCutView::onRedo() { stepHistory(m_redo, m_undo); }

void CCutView::onReset() {
  clearHistory();
  m_current = {{0, 0, double(m_sourceImage.width()), double(m_sourceImage.height())}, QPointF(), 0};
  m_angle = 0;
  showHistoryState(m_sourceImage);
}

void CCutView::showHistoryState(const QImage& image) {
  reinitialise(image, true);
  emit sigUpdateUndo(!m_undo.isEmpty(), !m_redo.isEmpty());
  emit sigUpdateReset(!m_undo.isEmpty());
  emit sigInitCutDlg();
  repaint();
}
