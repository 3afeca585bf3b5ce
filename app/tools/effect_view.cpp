/*
 * Draws the preview in two layers: a cached canvas with the ground and the scaled image, and over
 * it the current wait picture. setImage and setScale drop the cache and the next paintEvent has
 * canvas() build it again, while a tick of the timer merely repaints over the cached one. The
 * running timer is itself the busy state, which setBusy and setImage change by starting or
 * stopping it.
 */
#include "effect_view.h"

#include "effect_widget.h"

#include <QPainter>
#include <QTimer>

namespace {
const QColor kGround(45, 45, 45, 255);
}  // namespace

CEffectView::CEffectView(CEffectWidget* dialog) : QWidget(dialog), m_dialog(dialog) {
  setFixedSize(kWidth, kHeight);
  for (int i = 0; i < kFrames; ++i)
    m_busyPictures[i] = QImage(QStringLiteral(":/res/tarnwick/Images/Other/%1.png").arg(i + 1));
  m_frameTimer = new QTimer(this);
  connect(m_frameTimer, &QTimer::timeout, this, &CEffectView::onRotation);
}

double CEffectView::fitScale(QSize canvas, QSize image) {
  // A null image (0 x 0) passes this test too, so its size is not divided by. An image of 1056 x
  // 348 on the 528 x 348 canvas gives min(0.5, 1.0) = 0.5.
  if (image.width() <= canvas.width() && image.height() <= canvas.height()) return 1.0;
  return qMin(double(canvas.width()) / image.width(), double(canvas.height()) / image.height());
}

QPointF CEffectView::centreOf(QSize canvas, QSize image) {
  return QPointF((canvas.width() - image.width()) / 2 + image.width() / 2,
                 (canvas.height() - image.height()) / 2 + image.height() / 2);
}

void CEffectView::centerImage() {
  // The centre is set first; setScale then drops the cached canvas, which covers both changes.
  m_centre = centreOf(size(), m_image.size());
  setScale(fitScale());
}

void CEffectView::fitToWindow() {
  centerImage();
  m_dialog->setZoomSliderValue(m_scale);
}

void CEffectView::setScale(double scale) {
  m_scale = scale;
  m_canvas = QImage();
  update();
}

void CEffectView::setImage(QImage image, bool fit) {
  m_frameTimer->stop();
  m_image = std::move(image);
  // Needed without a fit, where setScale is not called to drop the old canvas.
  m_canvas = QImage();
  if (fit) fitToWindow();
  update();
}

void CEffectView::setBusy(bool on) {
  if (on) {
    m_frame = 0;
    m_frameTimer->start(kFrameMs);
  } else {
    m_frameTimer->stop();
  }
  update();
}

bool CEffectView::isBusy() const { return m_frameTimer->isActive(); }

void CEffectView::onRotation() {
  m_frame = (m_frame + 1) % kFrames;
  update();
}

void CEffectView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, canvas());
  if (!isBusy()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  const QImage& picture = m_busyPictures[m_frame];
  painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

const QImage& CEffectView::canvas() {
  if (!m_canvas.isNull()) return m_canvas;
  m_canvas = QImage(size(), QImage::Format_RGB32);
  QPainter painter(&m_canvas);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  painter.fillRect(m_canvas.rect(), kGround);
  if (m_image.isNull()) return m_canvas;
  if (m_scale < 1.0) {
    // Reduced by averaging rather than sampled, so that fine detail shows no moire; drawn on whole
    // pixels around the centre.
    const QSize reduced(qMax(1, qRound(m_image.width() * m_scale)), qMax(1, qRound(m_image.height() * m_scale)));
    const QImage small = m_image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint(qRound(m_centre.x() - reduced.width() / 2.0), qRound(m_centre.y() - reduced.height() / 2.0)),
                      small);
    return m_canvas;
  }
  // The calls act on the image in reverse order: its middle goes to the origin, is scaled there,
  // and then moves to m_centre.
  painter.translate(m_centre);
  painter.scale(m_scale, m_scale);
  painter.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
  painter.drawImage(0, 0, m_image);
  return m_canvas;
}
