/*
 * Takes an effect from its first preview to the picture. initEffectWidget starts the preview
 * worker and the timer, and the first answer either opens the dialog through the main window or
 * abandons the opening; later answers and timeouts just refresh the canvas or tell the user.
 * m_waitingFirstPreview separates the two cases and is cleared by the first answer or timeout. The
 * previewed effect is kept by the grid, while m_effectId and m_blend hold the applied one.
 */
#include "effect_widget.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "effect_requests.h"
#include "effect_tab.h"
#include "effect_view.h"
#include "engine_requests.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "main_window.h"
#include "pipeline_command.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace {
constexpr int kZoomStep = 10;
// A preview of a large picture takes longer: the first one renders every adjustment at full size.
constexpr qint64 kLargePicturePixels = 20'000'000;
constexpr int kPreviewMs = 8000;
constexpr int kLargePreviewMs = 30000;
}  // namespace

CEffectWidget::CEffectWidget(QWidget* parent, CMainWindow* mainWindow)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_mainWindow(mainWindow) {
  setupUi(this);
  m_effectTab = new CEffectTab(this);
  verticalLayout_effect_tab->addWidget(m_effectTab);
  m_effectView = new CEffectView(this);
  viewLayout->addWidget(m_effectView, 0, Qt::AlignCenter);
  connect(pushButton_apply, &QPushButton::clicked, this, &CEffectWidget::OnApply);
  connect(pushButton_cancel, &QPushButton::clicked, this, &CEffectWidget::OnCancel);
  connect(pushButton_zoomup, &QPushButton::clicked, this, &CEffectWidget::OnEffectZoomUp);
  connect(pushButton_zoomdown, &QPushButton::clicked, this, &CEffectWidget::OnEffectZoomDown);
  connect(horizontalSlider_effectview, &QSlider::valueChanged, this, &CEffectWidget::OnSetZoomValue);
  connect(pushButton_undo, &QPushButton::clicked, this, &CEffectWidget::onUndo);
  connect(pushButton_redo, &QPushButton::clicked, this, &CEffectWidget::onRedo);
  connect(pushButton_none, &QPushButton::clicked, this, &CEffectWidget::onNone);
  // Connected once for the dialog's whole life, since the first preview arrives before the dialog
  // is run.
  connect(g_pIPClient, &Zal::CIPClient::updateEffect, this, &CEffectWidget::onIPClientUpdateEffectImg);
  m_previewTimer = new QTimer(this);
  m_previewTimer->setSingleShot(true);
  m_previewTimer->setInterval(previewTimeoutMs({}));
  connect(m_previewTimer, &QTimer::timeout, this, &CEffectWidget::onPreviewTimeout);
  // There is no history and no effect before the first opening.
  for (QPushButton* button : {pushButton_undo, pushButton_redo, pushButton_none}) button->setEnabled(false);
}

void CEffectWidget::initEffectWidget() {
  Zal::AlgorithmValues values{};
  QVector<QPoint> curve;
  m_mainWindow->algorithmWidget()->getParameterValues(values.data(), curve);
  // Rotation, effect and strength are written after getParameterValues has been given the array,
  // so that it cannot overwrite them.
  values[Zal::kRotationValue] = m_mainWindow->rotationAngle();
  values[EPA_EFFECT] = m_effectId;
  // The first preview, the strength row and Apply start from the effect on the picture at its
  // strength.
  values[EPA_BLEND] = m_effectId == -1 ? 0 : m_blend;
  tarnwick::effects::startEffectThread(values.data(), curve);
  m_effectView->fitToWindow();
  m_effectTab->awaitThumbnailSource();
  m_effectTab->selectEffect(m_effectId);
  m_effectTab->setStrength(values[EPA_BLEND]);
  m_effectTab->showCurrentEffect();
  pushButton_undo->setEnabled(false);
  pushButton_redo->setEnabled(false);
  m_waitingFirstPreview = true;
  pushButton_none->setEnabled(m_effectId != -1);
  int width = 0, height = 0;
  g_pIPClient->getLDRCacheSize(width, height);
  // Every later preview of this opening is waited for as long.
  m_previewTimer->start(previewTimeoutMs({width, height}));
}

int CEffectWidget::previewTimeoutMs(QSize picture) {
  // The product is taken in 64 bits because large sides could overflow an int. 5000 x 4000 is
  // exactly the limit and waits 8 seconds; 6000 x 4000 waits 30.
  return qint64(picture.width()) * picture.height() > kLargePicturePixels ? kLargePreviewMs : kPreviewMs;
}

void CEffectWidget::onIPClientUpdateEffectImg(int, const QImage& image, int code) {
  // Any answer ends the wait, as it makes the dialog usable again.
  m_previewTimer->stop();
  setEnabled(true);
  if (code < 0) {
    // What the engine left in its output is not this preview: the canvas keeps the last one.
    m_effectView->setBusy(false);
    const QString text = tr("The effect could not be shown on this picture.");
    if (std::exchange(m_waitingFirstPreview, false))
      abandonOpening(kPreviewFailedMessage, text);
    else
      tellInDialog(kPreviewFailedMessage, text);
    return;
  }
  // The flag is read here as the fit argument and cleared further down: the first preview is
  // fitted, later ones keep the user's zoom.
  m_effectView->setImage(image, m_waitingFirstPreview);
  // None is there whenever an effect is previewed.
  pushButton_none->setEnabled(m_effectTab->currentEffect() != -1);
  // Cleared before the dialog is opened, so that an answer arriving during that call counts as a
  // later preview and does not open it again.
  if (!std::exchange(m_waitingFirstPreview, false)) return;
  m_effectTab->thumbnailSourceReady();
  m_mainWindow->execEffectDialog();
}

void CEffectWidget::onPreviewTimeout() {
  const QString text = tr("The effect preview did not arrive in time. Please try again.");
  // A first preview that still comes later is kept, but opens nothing.
  if (std::exchange(m_waitingFirstPreview, false)) {
    abandonOpening(kPreviewLateMessage, text);
    return;
  }
  // A later one: the dialog is usable again and keeps the last picture.
  setEnabled(true);
  m_effectView->setBusy(false);
  tellInDialog(kPreviewLateMessage, text);
}

void CEffectWidget::tellInDialog(int messageId, const QString& text) {
  // Outside a run (a late answer of an opening that was given up) it has been told of already.
  if (!m_running) return;
  CInformationDlg message(this, text);
  message.setMessage(messageId);
  message.exec();
}

void CEffectWidget::abandonOpening(int messageId, const QString& text) {
  m_previewTimer->stop();
  m_effectTab->enableIconTimer(false);
  m_mainWindow->abandonEffectOpening(messageId, text);
}

int CEffectWidget::exec() {
  // Set back when exec returns by whatever path, so that tellInDialog stays silent outside the
  // run.
  const QScopedValueRollback<bool> running(m_running, true);
  return tarnwick::execModal(*this, *this);
}

QAbstractButton* CEffectWidget::answerButton(tarnwick::DialogAnswer answer) const {
  if (answer == tarnwick::DialogAnswer::Ok) return pushButton_apply;
  if (answer == tarnwick::DialogAnswer::Cancel) return pushButton_cancel;
  return nullptr;
}

void CEffectWidget::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  setCursor(Qt::ArrowCursor);
}

void CEffectWidget::OnApply() {
  m_effectTab->enableIconTimer(false);
  int id = -1, blend = 100;
  // The grid holds the previewed effect; from here on it becomes the applied one.
  m_effectTab->getEffectValue(&id, &blend);
  const EffectStep step{1, id, blend, 0};
  emit updateEffect(step);
  m_mainWindow->setProcessing();
  m_mainWindow->setModified(true);
  // The same step goes to the engine and, below, into the panel's history, so that an undo or redo
  // can put exactly this effect back.
  tarnwick::adjust::setAlgorithmValues(EPA_EFFECT, step, tarnwick::effects::kEffectRequest, false);
  m_effectId = id;
  m_blend = blend;
  m_mainWindow->algorithmWidget()->pushEffectHistory(step);
  accept();
}

void CEffectWidget::OnCancel() {
  // m_effectId and m_blend stay as they are, so the next opening starts from the applied effect
  // again.
  m_effectTab->enableIconTimer(false);
  reject();
}

void CEffectWidget::OnClose() { reject(); }

void CEffectWidget::resetEffect() {
  m_effectId = -1;
  m_effectTab->resetEffect();
  pushButton_undo->setEnabled(false);
  pushButton_redo->setEnabled(false);
  pushButton_none->setEnabled(false);
}

void CEffectWidget::getEffectValue(int& effectId, int& blend) const {
  effectId = m_effectId;
  blend = m_blend;
}

void CEffectWidget::undoEffect(EffectStep step) { applyStep(step); }

void CEffectWidget::redoEffect(EffectStep step) { applyStep(step); }

void CEffectWidget::applyStep(const EffectStep& step) {
  // Missing entries fall back to no effect at strength 0. {1, 7, 60, 0} makes effect 7 at 60 the
  // applied one; {0, -1, 0, 0} leaves none. Nothing is pushed to the history here, as the step
  // comes from it.
  m_effectId = step.value(1, -1);
  m_blend = step.value(2, 0);
  m_mainWindow->setProcessing();
  tarnwick::adjust::setAlgorithmValues(EPA_EFFECT, step, tarnwick::effects::kEffectRequest, false);
}

void CEffectWidget::awaitPreview() {
  m_effectView->setBusy(true);
  // Restarts the wait with the interval that initEffectWidget set for this picture's size.
  m_previewTimer->start();
}

void CEffectWidget::setUndoEnabled(bool enabled) { pushButton_undo->setEnabled(enabled); }

void CEffectWidget::setRedoEnabled(bool enabled) { pushButton_redo->setEnabled(enabled); }

void CEffectWidget::setZoomSliderValue(double scale) {
  // With signals on, the slider would call OnSetZoomValue and replace the exact fit scale by a
  // whole percentage: 0.528 is shown as 53 and would become 0.53.
  const QSignalBlocker quiet(horizontalSlider_effectview);
  horizontalSlider_effectview->setValue(int(scale * 100 + 0.5));
}

void CEffectWidget::OnEffectZoomUp() {
  QSlider* slider = horizontalSlider_effectview;
  // The slider's valueChanged carries the new value to the canvas through OnSetZoomValue; at the
  // maximum nothing changes and no signal is sent.
  slider->setValue(qMin(slider->value() + kZoomStep, slider->maximum()));
}

void CEffectWidget::OnEffectZoomDown() {
  QSlider* slider = horizontalSlider_effectview;
  slider->setValue(qMax(slider->value() - kZoomStep, slider->minimum()));
}

void CEffectWidget::OnSetZoomValue(int percent) { m_effectView->setScale(percent / 100.0); }

void CEffectWidget::onUndo() {
  m_effectTab->undo();
  // The None button follows the effect the undo led to, without waiting for its preview.
  pushButton_none->setEnabled(m_effectTab->currentEffect() != -1);
}

void CEffectWidget::onRedo() {
  m_effectTab->redo();
  pushButton_none->setEnabled(m_effectTab->currentEffect() != -1);
}

void CEffectWidget::onNone() {
  m_effectTab->clearEffect();
  pushButton_none->setEnabled(false);
}
