#include "algorithm_widget.h"

#include "ip_client.h"
#include "main_window.h"
#include "pipeline_command.h"
#include "render_view_widget.h"
#include "slider_table.h"

#include <QVBoxLayout>

namespace {
// Kind of a history step that turned the document.
constexpr int kRotationStep = 3;
// The tone curve editor's drawing size; the straight curve runs corner to corner.
constexpr int kCurveSize = 256;
}  // namespace

CAlgorithmWidget::CAlgorithmWidget(QWidget* parent, CMainWindow* mainWindow, CRenderViewWidget* renderView,
                                   CEffectWidget*)
    : QWidget(parent), m_mainWindow(mainWindow), m_renderView(renderView), m_body(new QWidget(this)) {
  setFixedWidth(300);
  m_body->setObjectName(QStringLiteral("algorithmBody"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_body);
}

void CAlgorithmWidget::getParameterValues(int* values, QVector<QPoint>& curve) const {
  // Until the panel has its controls, the document is what the engine renders now: the engine
  // client's tone-mapping values and every other slider at its default position.
  for (const tarnwick::adjust::SliderRow& row : tarnwick::adjust::sliderTable())
    if (row.position >= 0) values[row.position] = row.defaultValue;
  const Zal::CIPClient::HeldValues& held = g_pIPClient->heldValues();
  for (int pid = EPA_TONEMAPPING; pid <= EPA_FTC_STRENGTH; ++pid) values[pid] = held[pid];
  // The straight curve: editor y runs downwards, so it goes from the bottom left to the top right.
  curve << QPoint(0, kCurveSize) << QPoint(kCurveSize, 0) << QPoint(kCurveSize, kCurveSize);
}

void CAlgorithmWidget::getToneMappingParams(int, QVector<int>& out) const { out.clear(); }

void CAlgorithmWidget::setModified(bool modified) {
  m_modified = modified;
  m_mainWindow->setModified(modified);
  m_mainWindow->updateCompareActions(modified);
}

void CAlgorithmWidget::setPanelEnabled(bool enabled) { m_body->setEnabled(enabled); }

void CAlgorithmWidget::resetFor(int toneMappingType) {
  m_toneMappingType = toneMappingType;
  m_history.clear();
  m_current = -1;
}

void CAlgorithmWidget::initForLdrImage() { resetFor(0); }
void CAlgorithmWidget::initForRawImage() { resetFor(0); }
void CAlgorithmWidget::initForHdrImage() { resetFor(2); }

void CAlgorithmWidget::initForMergedImage(bool enable) {
  resetFor(3);
  m_body->setEnabled(enable);
  m_mainWindow->setModified(true);
}

bool CAlgorithmWidget::undo() {
  if (m_current >= 0) --m_current;
  applyCurrentStep();
  return m_current < 0;
}

bool CAlgorithmWidget::redo() {
  if (m_current + 1 < m_history.size()) ++m_current;
  applyCurrentStep();
  return m_current + 1 >= m_history.size();
}

bool CAlgorithmWidget::pushHistory(int kind, QObject* object, const ParamRecord& record, bool append,
                                   bool replaceCurrent) {
  if (replaceCurrent && m_current >= 0) {
    m_history[m_current] = {kind, object, record};
  } else if (append && m_current >= 0) {
    m_history.insert(m_current + 1, {kind, object, record});
    ++m_current;
  } else {
    m_history.resize(m_current + 1);
    m_history.append({kind, object, record});
    m_current = m_history.size() - 1;
  }
  m_mainWindow->setUndoEnabled(true);
  m_mainWindow->setRedoEnabled(false);
  return true;
}

void CAlgorithmWidget::applyCurrentStep() {
  // The rotation in force is that of the newest rotation step at or before the current one.
  int angle = 0;
  for (int i = 0; i <= m_current; ++i)
    if (m_history[i].kind == kRotationStep) angle = m_history[i].record.value;
  if (angle != m_mainWindow->rotationAngle()) {
    m_renderView->setRotation(angle);
    m_mainWindow->setRotationAngle(angle);
  }
}

void CAlgorithmWidget::onSetRGB(QRgb) {}

void CAlgorithmWidget::onUpdateBackgroundImg(int, QImage image) {
  m_smallPreview = image;
  if (m_nextPreviewIsOriginal) {
    m_originalPreview = image;
    m_nextPreviewIsOriginal = false;
  }
}

void CAlgorithmWidget::setMousePickerEnabled() { m_renderView->m_bPickerMode = false; }

void CAlgorithmWidget::onSetTempAndTint(int, int) {}
