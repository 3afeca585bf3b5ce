#include "effect_widget.h"

#include "algorithm_values.h"
#include "algorithm_widget.h"
#include "ip_client.h"
#include "main_window.h"

#include "pipeline_command.h"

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

void CEffectWidget::onIPClientUpdateEffectImg(int, QImage image, int) {
  m_preview = image;
  if (!m_waitingFirstPreview) return;
  m_waitingFirstPreview = false;
  m_mainWindow->execEffectDialog();
}
