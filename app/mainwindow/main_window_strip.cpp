// The photo strip: the document's sources as tiles, rebuilt from the recorded source when the engine
// client answers its reset, and their thumbnails, matched to the document by generation.
#include "main_window.h"

#include "action_label.h"
#include "algorithm_widget.h"
#include "ip_client.h"
#include "render_view_widget.h"
#include "scroll_area.h"

#include <QFileInfo>
#include <QLayoutItem>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kTileSlot = 86;
constexpr int kThumbnailWidth = 280;
constexpr int kThumbnailHeight = 200;
}  // namespace

void CMainWindow::advanceGeneration() {
  m_requestIdBase += kRequestIdStep;
  if (m_requestIdBase > 10000) m_requestIdBase = 1000;
}

void CMainWindow::clearPhotoStrip() {
  m_pRenderWidget->clearSelectedTile();
  while (QLayoutItem* item = m_pDirLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  m_pRenderWidget->m_rotation = 0;
  m_stripPaths.clear();
  m_thumbnailQueue.clear();
  m_thumbnailLoaded.clear();
  m_selectedTiles.clear();
  m_currentTile = nullptr;
  setImageName(QString());
}

void CMainWindow::classifyImageType(const QString& path) {
  m_imageSuffix = QFileInfo(path).suffix().toUpper();
  if (CRenderViewWidget::kLdrSuffixes.contains(m_imageSuffix))
    m_imageType = QStringLiteral("LDR");
  else if (CRenderViewWidget::kRawSuffixes.contains(m_imageSuffix))
    m_imageType = QStringLiteral("RAW");
  else if (CRenderViewWidget::kHdrSuffixes.contains(m_imageSuffix))
    m_imageType = QStringLiteral("HDR");
}

void CMainWindow::setUpPanelForType() {
  // An HDR picture's panel is set up when its first result arrives.
  if (m_imageType == QLatin1String("LDR"))
    m_pAlgorithmsWidget->initForLdrImage();
  else if (m_imageType == QLatin1String("RAW"))
    m_pAlgorithmsWidget->initForRawImage();
}

ActionLabel* CMainWindow::addTile(const QString& path, bool list) {
  classifyImageType(path);
  auto* tile = new ActionLabel(m_pDirWidget, this, QPixmap(), m_imageSuffix, m_imageType);
  tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  tile->setProperty("src_path", path);
  tile->setProperty("src_positionNumbers", m_pDirLayout->count());
  // Lists end in a stretch: their tiles go in front of it.
  m_pDirLayout->insertWidget(m_pDirLayout->count() - 1, tile, 0, Qt::AlignHCenter | Qt::AlignTop);
  if (list) m_pDirLayout->setContentsMargins(5, 5, 5, 5);
  m_thumbnailLoaded.append(false);
  return tile;
}

void CMainWindow::markSelected(ActionLabel* tile) {
  m_selectedTiles.append(tile);
  tile->setStyleSheet(QLatin1String(ActionLabel::kSelectedStyle));
}

void CMainWindow::enterLoadingState() {
  resetUndoRedo();
  setProcessing();
}

void CMainWindow::startImport(const QString& path) {
  m_currentImagePath = path;
  importForPanel(path, false, false, kOpenRequest);
  g_pIPClient->setFirstLoad();
  m_pAlgorithmsWidget->takeNextPreviewAsOriginal();
}

void CMainWindow::onIPClientResetServerOK(int) {
  qDebug("onIPClientResetServerOK");
  enum class ESource { Single, List, Merge } kind;
  QStringList sources;
  if (!m_pendingFile.isEmpty()) {
    kind = ESource::Single;
    sources = QStringList(m_pendingFile);
    m_pendingFile.clear();
  } else if (!m_pendingDropList.isEmpty()) {
    kind = ESource::List;
    sources.swap(m_pendingDropList);
  } else if (!m_pendingMergeList.isEmpty()) {
    kind = ESource::Merge;
    sources.swap(m_pendingMergeList);
  } else {
    // A reset without a recorded source (a reset of the engine for other reasons) changes nothing.
    return;
  }
  const bool list = kind != ESource::Single;
  m_stripPaths = sources;
  m_pRenderWidget->clearImage(true);
  m_pDirWidget->setMinimumHeight(kTileSlot * int(sources.size()));
  // Lists end in a stretch; their tiles go in front of it.
  if (list) m_pDirLayout->addStretch(0);
  for (const QString& path : sources) {
    ActionLabel* tile = addTile(path, list);
    if (kind == ESource::Merge) markSelected(tile);
    if (m_currentTile) continue;
    // The first photo: the panel is set up for it and the window waits for its import or merge.
    m_currentTile = tile;
    setUpPanelForType();
    enterLoadingState();
    if (kind == ESource::Merge) {
      m_pAlgorithmsWidget->takeNextPreviewAsOriginal();
    } else {
      markSelected(tile);
      startImport(path);
    }
  }
  classifyImageType(sources.first());
  if (list) m_pDirScrollArea->verticalScrollBar()->setValue(0);
  m_thumbnailQueue << sources;
  if (kind == ESource::Merge) {
    mergeSelectedImages();
    m_savedOnce = false;
  }
}

void CMainWindow::iconTimerLoop() {
  if (m_cmdExit || g_pIPClient->isIconBusy() || m_thumbnailQueue.isEmpty()) return;
  // Only the first source's thumbnail is asked for: it names the document and stands in for it
  // while the import runs.
  const QString path = m_thumbnailQueue.takeFirst();
  requestThumbnail(path);
  m_thumbnailQueue.clear();
}

void CMainWindow::requestThumbnail(const QString& path) {
  if (path.isEmpty()) return;
  const int index = int(m_stripPaths.indexOf(path));
  if (index < 0 || m_thumbnailLoaded.value(index, true)) return;
  g_pIPClient->importIcon(path, kThumbnailWidth, kThumbnailHeight, m_requestIdBase + index, 0);
  m_pAlgorithmsWidget->takeNextPreviewAsOriginal();
}

void CMainWindow::onIPClientUpdateIcon(int requestId, const QImage& image, int code, int sourceWidth,
                                       int sourceHeight) {
  if (m_closeAfterIcon) {
    completeCloseAfterIcon();
    return;
  }
  const int index = requestId - m_requestIdBase;
  // Replies of an earlier document fall outside the current generation.
  if (index < 0 || index >= m_requestIdBase || index >= m_stripPaths.size()) return;
  auto* tile = qobject_cast<ActionLabel*>(m_pDirLayout->itemAt(index)->widget());
  if (!tile) return;
  tile->setThumbnail(code < 0 ? QPixmap() : QPixmap::fromImage(image));
  m_thumbnailLoaded[index] = true;
  tile->setProperty("src_width", sourceWidth);
  tile->setProperty("src_height", sourceHeight);
  if (index == 0) {
    m_pRenderWidget->showTileImage(tile, image);
    setImageName(QFileInfo(tile->property("src_path").toString()).fileName());
  }
}
