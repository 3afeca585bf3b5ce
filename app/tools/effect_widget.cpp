#include "effect_widget.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "engine_requests.h"
#include "ip_client.h"
#include "main_window.h"

#include "pipeline_command.h"

namespace {
// Effect results come back with this request id.
constexpr int kEffectRequest = 11;
}  // namespace

CEffectWidget::CEffectWidget(QWidget* parent, CMainWindow* mainWindow) : QDialog(parent), m_mainWindow(mainWindow) {
  setWindowTitle(tr("Effects"));
  connect(g_pIPClient, &Zal::CIPClient::updateEffect, this, &CEffectWidget::onIPClientUpdateEffectImg);
}

void CEffectWidget::initEffectWidget() {
  Zal::AlgorithmValues values{};
  QVector<QPoint> curve;
  m_mainWindow->algorithmWidget()->getParameterValues(values.data(), curve);
  values[Zal::kRotationValue] = m_mainWindow->rotationAngle();
  values[EPA_EFFECT] = m_effectId;
  values[EPA_BLEND] = 0;
  m_waitingFirstPreview = true;
  g_pIPClient->startEffectThread(values.data(), curve);
}

void CEffectWidget::resetEffect() {
  m_effectId = -1;
  m_strength = 0;
}

void CEffectWidget::getEffectValue(int& effectId, int& strength) const {
  effectId = m_effectId;
  strength = m_strength;
}

void CEffectWidget::undoEffect(QVector<int> effectStep) { makeCurrentAndSend(effectStep); }

void CEffectWidget::redoEffect(QVector<int> effectStep) { makeCurrentAndSend(effectStep); }

void CEffectWidget::makeCurrentAndSend(const QVector<int>& effectStep) {
  m_effectId = effectStep.value(1, -1);
  m_strength = effectStep.value(2, 0);
  m_mainWindow->setProcessing();
  tarnwick::adjust::setAlgorithmValues(EPA_EFFECT, effectStep, kEffectRequest, false);
}

void CEffectWidget::onIPClientUpdateEffectImg(int, QImage image, int) {
  m_preview = image;
  if (!m_waitingFirstPreview) return;
  m_waitingFirstPreview = false;
  m_mainWindow->execEffectDialog();
}
