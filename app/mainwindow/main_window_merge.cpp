#include "alignment_dlg.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "main_window.h"
#include "render_view_widget.h"

#include <memory>
#include <utility>

namespace {
constexpr int kMergeRequest = 2;
}

void CMainWindow::mergeFiles(QStringList files, bool align, bool antiGhost) {
  m_mergeFiles = files;
  m_pAlignmentDlg->setAlignment(align);
  m_pAlignmentDlg->setDeghosting(antiGhost);
  m_pEffectWidget->resetEffect();
  m_pRenderWidget->resetCut();
  m_pRenderWidget->m_rotation = 0;
  m_rotationAngle = 0;
  m_savedOnce = false;
  // The client answers the reset before it returns; its answer starts the merge's import with the
  // merge-options dialog's flags.
  auto started = std::make_shared<QMetaObject::Connection>();
  *started = connect(g_pIPClient, &Zal::CIPClient::resetOK, this, [this, started](int) {
    disconnect(*started);
    const QStringList sources = std::exchange(m_mergeFiles, {});
    g_pIPClient->importImages(sources.join(QLatin1Char(';')), m_pAlignmentDlg->alignment(),
                              m_pAlignmentDlg->deghosting(), kMergeRequest, m_colorSpace, m_intent,
                              m_pRenderWidget->width(), m_pRenderWidget->height(), 0);
  });
  g_pIPClient->reset(-1, QString(), 0);
}
