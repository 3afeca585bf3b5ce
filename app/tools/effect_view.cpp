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
  if (image.width() <= canvas.width() && image.height() <= canvas.height()) return 1.0;
  return qMin(double(canvas.width()) / image.width(), double(canvas.height()) / image.height());
}

QPointF CEffectView::centreOf(QSize canvas, QSize image) {
  return QPointF((canvas.width() - image.width()) / 2 + image.width() / 2,
                 (canvas.height() - image.height()) / 2 + image.height() / 2);
}

void CEffectView::centerImage() {
  m_centre = centreOf(size(), m_image.size());
  setScale(fitScale());
}

void CEffectView::fitToWindow() {
  centerImage();
  m_dialog->setZoomSliderValue(m_scale);
}

void CEffectView::setScale(double scale) {
  m_scale = scale;
  update();
}

void CEffectView::setImage(QImage image, bool fit) {
  m_frameTimer->stop();
  m_image = std::move(image);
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
  {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.fillRect(rect(), kGround);
    painter.translate(m_centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
    painter.drawImage(0, 0, m_image);
  }
  if (!isBusy()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QImage& picture = m_busyPictures[m_frame];
  painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}
