/*
 * Paints an effect's tile and reports plain left presses on it. setImage and setChecked store
 * their value and ask for a repaint; paintEvent then draws the cropped picture, the caption and
 * the frame from what is stored. The static helpers hold the arithmetic for crop, caption and
 * tooltip strip, so it can be used without a widget.
 */
#include "effect_thumnail.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int kCaptionLimit = 13;
constexpr int kCaptionKept = 10;
const QColor kCaptionColour(150, 150, 150, 255);
}  // namespace

CEffectThumnail::CEffectThumnail(QWidget* parent)
    : QLabel(parent),
      m_frame(QStringLiteral(":/res/tarnwick/Images/EffectTab/thumnail_default.png")),
      m_checkedFrame(QStringLiteral(":/res/tarnwick/Images/EffectTab/thumnail_checked.png")) {
  setMinimumHeight(kHeight);
  setMinimumWidth(kSide);
  // Without tracking, move events would come only while a button is held, and hovering would show
  // no tooltip.
  setMouseTracking(true);
}

void CEffectThumnail::setImage(QImage picture) {
  m_picture = std::move(picture);
  update();
}

void CEffectThumnail::setChecked(bool checked) {
  m_checked = checked;
  update();
}

QRect CEffectThumnail::squareSource(QSize picture) {
  // A 300 x 200 picture gives a side of 200 at x 50, y 0.
  const int side = qMin(picture.width(), picture.height());
  return QRect((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

QString CEffectThumnail::caption(const QString& name) {
  return name.size() > kCaptionLimit ? name.left(kCaptionKept) + QStringLiteral("...") : name;
}

// The strip starts right under the picture and covers y 84 to 95.
bool CEffectThumnail::inTooltipStrip(QPoint point) { return QRect(0, kSide, kSide, kTooltipStrip).contains(point); }

void CEffectThumnail::mousePressEvent(QMouseEvent* event) {
  // Other presses are not handed on either: the label has nothing to do with them.
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) emit pressClicked();
}

void CEffectThumnail::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (inTooltipStrip(event->pos()))
    QToolTip::showText(event->globalPos(), m_name, this);
  else
    QToolTip::hideText();
}

void CEffectThumnail::paintEvent(QPaintEvent*) {
  // Blank until its picture has come.
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(0, 0, kSide, kSide), m_picture, squareSource(m_picture.size()));
  QFont font;
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setFamily(QStringLiteral("Arial"));
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(kCaptionColour);
  painter.drawText(QRect(0, kSide, kSide, kCaptionLines), Qt::AlignHCenter | Qt::AlignTop, caption(m_name));
  // Drawn last so that the frame lies over the picture.
  painter.drawImage(0, 0, m_checked ? m_checkedFrame : m_frame);
}
