// The crop dialog's controls: the ratio buttons and the keep-proportions box, the size edits, and
// the zoom slider kept in step with the canvas.
#include "cut_dlg.h"

#include "cut_minview.h"
#include "cut_view.h"

#include <QButtonGroup>

namespace {

// Width / height of the ratio buttons 1 to 11; button 0 is free.
constexpr double kRatios[] = {1.0, 1.5, 4.0 / 3, 2.0 / 3, 5.0 / 3, 5.0 / 7, 1.4, 0.8, 1.2, 16.0 / 9, 1.6};

// Whether the character just before the cursor may stand there: a decimal digit, and no leading
// zero.
bool acceptable(const QString& text, int cursor) {
  if (cursor < 1 || cursor > text.size()) return true;
  const QChar c = text.at(cursor - 1);
  return c >= QLatin1Char('0') && c <= QLatin1Char('9') && !(c == QLatin1Char('0') && cursor == 1);
}

}  // namespace

double CCutDlg::ratioOf(int id) { return id >= 1 && id <= 11 ? kRatios[id - 1] : 0.0; }

void CCutDlg::onCutSizeChanged(int id) {
  m_ratioId = id;
  // A fixed ratio and keep-proportions never hold together; clearing the box re-applies the ratio.
  if (m_keepProportions) cbLock->setChecked(false);
  m_canvas->setRatio(ratioOf(id), false);
}

void CCutDlg::onCheckGroup(bool ticked) {
  QAbstractButton* selected = m_ratioGroup->button(m_ratioId);
  if (ticked) {
    m_ratioGroup->setExclusive(false);
    if (selected) selected->setChecked(false);
  } else {
    m_ratioGroup->setExclusive(true);
    if (selected) selected->setChecked(true);
  }
  m_keepProportions = ticked;
  if (ticked)
    m_canvas->setRatio(m_canvas->getImageRatio(), true);
  else
    onCutSizeChanged(m_ratioId);
  m_canvas->clampCutSize();
}

void CCutDlg::selectFreeRatio() {
  constrainBtn0->setChecked(true);
  m_ratioId = 0;
  m_keepProportions = false;
  cbLock->setChecked(false);
}

void CCutDlg::onInitDlg() { selectFreeRatio(); }

void CCutDlg::lineChangedDealing(const QString& typed) {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  const bool isWidth = edit == widthEdit;
  int& current = isWidth ? m_currentWidth : m_currentHeight;
  QString text = typed;
  if (!acceptable(text, edit->cursorPosition())) {
    // A refused character: the edit shows the last accepted value again.
    text = QString::number(current);
    edit->setText(text);
    edit->end(false);
  }
  bool parsed = false;
  int value = text.toInt(&parsed, 10);
  if (!parsed) return;
  const int maximum = isWidth ? m_maxWidth : m_maxHeight;
  if (value > maximum) {
    value = maximum;
    edit->setText(QString::number(value));
    edit->end(false);
  }
  current = value;
  if (isWidth)
    emit sigChangeWidth(current, m_keepProportions);
  else
    emit sigChangeHeight(current, m_keepProportions);
}

void CCutDlg::onEditingFinished() {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  int minWidth = 0, minHeight = 0;
  m_canvas->getMinCutSize(minWidth, minHeight);
  const int value = edit->text().toInt(nullptr, 10);
  const bool isWidth = edit == widthEdit;
  int& current = isWidth ? m_currentWidth : m_currentHeight;
  const int minimum = isWidth ? minWidth : minHeight;
  if (value < minimum) {
    current = minimum;
    edit->setText(QString::number(current));
  }
  if (isWidth)
    emit sigChangeWidth(current, m_keepProportions);
  else
    emit sigChangeHeight(current, m_keepProportions);
}

void CCutDlg::setCutSize(int width, int height) {
  if (width == m_currentWidth && height == m_currentHeight) return;
  m_currentWidth = width;
  m_currentHeight = height;
  widthEdit->setText(QStringLiteral("%1").arg(width));
  heightEdit->setText(QStringLiteral("%1").arg(height));
}

void CCutDlg::setMaxSize(int maxWidth, int maxHeight, int) {
  m_maxWidth = maxWidth;
  m_maxHeight = maxHeight;
}

void CCutDlg::initSlider(int steps) {
  m_zoomPosition = 0;
  zoomSlider->setRange(0, steps);
  zoomSlider->setValue(0);
  zoomSlider->setPageStep(2);
}

void CCutDlg::onZoomSliderChanged(int) {
  // One slider unit is one zoom step of the canvas; the canvas's replies move the zoom position
  // along between the steps.
  const int target = zoomSlider->sliderPosition();
  const int steps = target - m_zoomPosition;
  for (int i = 0; i < std::abs(steps); ++i) {
    if (steps > 0)
      emit sigZoomIn();
    else
      emit sigZoomOut();
    m_navigator->repaint();
  }
  m_zoomPosition = target;
}

void CCutDlg::onUpdateZoomSlider(int direction) {
  if (direction != 1 && direction != -1) return;
  m_zoomPosition += direction;
  zoomSlider->setValue(m_zoomPosition);
}

void CCutDlg::onAdjustScreen() {
  zoomSlider->setSliderPosition(0);
  zoomSlider->triggerAction(QAbstractSlider::SliderMove);
}
