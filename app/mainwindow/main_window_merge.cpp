// The HDR merge: the exposure chooser's hand-over and the merge of the selected tiles.
#include "main_window.h"

#include "action_label.h"
#include "algorithm_widget.h"
#include "alignment_dlg.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "render_view_widget.h"

#include <QFileInfo>

namespace {
constexpr int kMergeRequest = 2;
}  // namespace

void CMainWindow::mergeFiles(QStringList files, bool align, bool antiGhost) {
  if (refuseSeparatorInNames(files)) return;
  m_pendingMergeList = files;
  m_pAlignmentDlg->setAlignment(align);
  m_pAlignmentDlg->setDeghosting(antiGhost);
  startNewDocument();
}

bool CMainWindow::checkSelectedImages() const {
  for (int i = 0; i + 1 < m_selectedTiles.size(); ++i) {
    const ActionLabel* tile = m_selectedTiles[i];
    const ActionLabel* next = m_selectedTiles[i + 1];
    const QString suffix = QFileInfo(tile->property("src_path").toString()).suffix().toUpper();
    const QString nextSuffix = QFileInfo(next->property("src_path").toString()).suffix().toUpper();
    if (i == 0 && (suffix == QLatin1String("HDR") || suffix == QLatin1String("EXR"))) return false;
    // A tile whose thumbnail has not come has no size; two missing sizes agree.
    if (tile->property("src_width") != next->property("src_width")) return false;
    if (tile->property("src_height") != next->property("src_height")) return false;
    if (suffix != nextSuffix) return false;
  }
  return true;
}

void CMainWindow::mergeSelectedImages() {
  if (!checkSelectedImages()) {
    showMessage(7, tr("Please make sure the pictures you selected are the same size and the same file format!"));
    // Nothing is merged: a document still being set up ends without a picture.
    if (m_processing) {
      leaveProcessing();
      clearPhotoStrip();
      m_pRenderWidget->clearImage(false);
      setInitialState();
    }
    return;
  }
  // The selection keeps strip order, so the exposures reach the merge as they were chosen.
  QStringList paths;
  for (const ActionLabel* tile : m_selectedTiles) paths << tile->property("src_path").toString();
  m_currentImagePath = paths.join(QLatin1Char(';'));
  importForPanel(m_currentImagePath, m_pAlignmentDlg->alignment(), m_pAlignmentDlg->deghosting(), kMergeRequest);
  setProcessing();
  m_pEffectWidget->resetEffect();
  m_pRenderWidget->resetCut();
  m_savedOnce = false;
  m_rotationAngle = 0;
  m_pRenderWidget->m_rotation = 0;
  if (m_currentTile) m_pRenderWidget->showTileImage(m_currentTile, m_currentTile->thumbnailImage());
  m_pAlgorithmsWidget->initForMergedImage(false);
  setModified(true);
}
