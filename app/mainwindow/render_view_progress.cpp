// The progress overlay: the wait and save animations and the line naming the engine's stage.
#include "render_view_widget.h"

#include "pipeline_command.h"
#include "render_view_host.h"

#include <QPainter>
#include <QTimer>

namespace {

// The white-balance answer of the engine carries its temperature and tint slider values.
constexpr int kWhiteBalanceRequest = 4;

}  // namespace

// Both animations share m_waitFrame, so a start begins again at picture 0. The update() shows the
// panel at once instead of after the first timer tick.
void CRenderViewWidget::startWait() {
  m_waitFrame = 0;
  m_waitTimer->start();
  update();
}

void CRenderViewWidget::stopWait() {
  m_waitTimer->stop();
  update();
}

void CRenderViewWidget::startSaveWait() {
  m_waitFrame = 0;
  m_saveWaitTimer->start();
}

void CRenderViewWidget::stopSaveWait() {
  m_saveWaitTimer->stop();
  update();
}

// Wraps from the last of the eight pictures to the first (7 + 1 gives 0), which keeps m_waitFrame
// a valid index for overlay() and paintOverlay().
void CRenderViewWidget::onChangeWaitIcon() {
  m_waitFrame = (m_waitFrame + 1) % int(m_waitFrames.size());
  update();
}

void CRenderViewWidget::onSaveWaitIcon() { onChangeWaitIcon(); }

// Stores the stage of any request and leaves the repaint to the running timer's next tick. For the
// white-balance request, a text of "5200, 12" also emits transMsg(5200, 12).
void CRenderViewWidget::onWaitInfo(int requestId, int stage, const QString& text) {
  m_stage = stage;
  m_stageText = text;
  if (requestId != kWhiteBalanceRequest) return;
  const QStringList values = text.split(QLatin1Char(','));
  // A missing or non-numeric part reads as 0.
  emit transMsg(values.value(0).trimmed().toInt(), values.value(1).trimmed().toInt());
}

QString CRenderViewWidget::stageLine(int stage, const QString& text) const {
  // A loading message whose text counts more than ten means a camera-raw decode.
  if (stage == EPS_LOADING_IMAGE && text.toInt() > 10) return tr("Decoding the image...");
  // Reached for a loading text of "10" or less and for one that is not a number, since toInt()
  // then gives 0.
  return pipelineStageText(stage);
}

bool CRenderViewWidget::animating() const { return m_waitTimer->isActive() || m_saveWaitTimer->isActive(); }

const QImage* CRenderViewWidget::overlayPanel() const {
  // The wait animation wins when both timers run. The pointer refers to a member picture, so the
  // caller must not delete it.
  if (m_waitTimer->isActive()) return &m_progressBackground;
  if (m_saveWaitTimer->isActive()) return m_mainWindow->isSavingHdr() ? &m_progressBackground2 : &m_progressBackground;
  return nullptr;
}

CRenderViewWidget::SOverlay CRenderViewWidget::overlay() const {
  const QImage* panel = overlayPanel();
  if (!panel) return {};
  SOverlay o;
  if (m_waitTimer->isActive())
    o.line = stageLine(m_stage, m_stageText);
  else
    o.line = m_mainWindow->isSavingHdr() ? tr("Saving digital negative (.hdr format)") : tr("Rendering & Saving...");
  // The height is divided before it is multiplied: a view of 1000 by 803 with a 202 by 46 panel
  // gives (399, 640). A 34-pixel icon then lands at (409, 646).
  o.panel = QPoint((m_viewSize.width() - panel->width()) / 2, (m_viewSize.height() / 5) * 4);
  const QImage& icon = m_waitFrames[m_waitFrame];
  o.icon = o.panel + QPoint(10, (panel->height() - icon.height()) / 2);
  return o;
}

void CRenderViewWidget::paintOverlay(QPainter& painter) {
  painter.drawImage((m_viewSize.width() - m_lastImage.width()) / 2, (m_viewSize.height() - m_lastImage.height()) / 2,
                    m_lastImage);
  const SOverlay o = overlay();
  // This test must come before the dereference below: overlay() leaves the line empty when there
  // is no panel. A stage without words hides the panel too.
  if (o.line.isEmpty()) return;
  const QImage& panel = *overlayPanel();
  const QImage& icon = m_waitFrames[m_waitFrame];
  // The icon goes under the panel, so it shows only where the panel picture is transparent.
  painter.drawImage(o.icon, icon);
  painter.drawImage(o.panel, panel);
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(o.panel.x() + icon.width() + 5, o.panel.y(), panel.width() - icon.width(), panel.height()),
                   Qt::AlignCenter, o.line);
}
