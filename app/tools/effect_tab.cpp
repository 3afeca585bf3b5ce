/*
 * Runs the effect grid: choosing a category rebuilds the tiles, fills them from the kept pictures
 * and queues the missing ones, which a timer requests one by one. A picture's answer finds its
 * tile through the request id, made of the build's base and the tile's position. Clicks, undo,
 * redo and none change the current effect and its mark, then go through previewEffect to the
 * preview worker. m_shown, m_loaded and m_tiles are parallel lists indexed by position and must
 * change together. While a new thumbnail source is awaited, grids can be built but nothing is
 * queued until thumbnailSourceReady.
 */
#include "effect_tab.h"

#include "effect_catalogue.h"
#include "effect_requests.h"
#include "effect_thumnail.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "thumnail_widget.h"

#include <QButtonGroup>
#include <QScrollBar>
#include <QTimer>

namespace {

using namespace tarnwick::effects;

// previewStep reads the id back from index 1; an id of -1 is the step that shows no effect.
CEffectTab::PreviewStep stepOf(int id) { return {1, id, 0, 0}; }

}  // namespace

CEffectTab::CEffectTab(CEffectWidget* dialog) : QWidget(dialog), m_dialog(dialog) {
  setupUi(this);
  // The panel's background picture comes from its style sheet.
  setAttribute(Qt::WA_StyledBackground);
  connect(g_pIPClient, &Zal::CIPClient::updateEffectIcon, this, &CEffectTab::onIPClientUpdateEffectIcon);
  m_categories = new QButtonGroup(this);
  m_categories->addButton(classicButton, kClassic);
  m_categories->addButton(vintageButton, kVintage);
  m_categories->addButton(bwButton, kBlackAndWhite);
  m_categories->addButton(artButton, kArt);
  connect(m_categories, &QButtonGroup::idClicked, this, &CEffectTab::onShowFX);
  resetEffect();
  // The timer is only set up here; it starts with clearThumbnails, that is with a grid build, or
  // through enableIconTimer.
  m_iconTimer = new QTimer(this);
  m_iconTimer->setInterval(kIconTickMs);
  connect(m_iconTimer, &QTimer::timeout, this, &CEffectTab::iconTimerLoop);
}

void CEffectTab::resetEffect() {
  // Setting a button checked emits no click, so the grid is not rebuilt.
  classicButton->setChecked(true);
  m_current = -1;
  m_blend = 0;
  m_picked = false;
  m_undo.clear();
  m_redo.clear();
  m_step = stepOf(-1);
}

void CEffectTab::clearThumbnails() {
  // Deleting a row deletes its tiles; the columns' stretches go with the rows.
  for (QVBoxLayout* column : {effectLeftLayout, effectRightLayout})
    while (QLayoutItem* item = column->takeAt(0)) {
      // Null for a stretch item, where the delete does nothing. The layout item does not own its
      // widget, so both have to be deleted.
      delete item->widget();
      delete item;
    }
  // The tile pointers dangle once their rows are deleted, so they are dropped together with the
  // lists that run parallel to them.
  m_shown.clear();
  m_loaded.clear();
  m_tiles.clear();
  m_iconTimer->start();
}

void CEffectTab::showEffects(const QVector<int>& effects) {
  clearThumbnails();
  // Each build gets its own range of ids: the first uses 2000, later ones go up to 8000, and the
  // next wraps to 1000. A list must stay shorter than kRequestStep, or its ids would run into the
  // next range.
  m_requestBase += kRequestStep;
  if (m_requestBase >= kRequestWrap) m_requestBase = kRequestStep;
  effectLeftLayout->addStretch(0);
  effectRightLayout->addStretch(0);
  m_shown = effects;
  // Two tiles share a row widget, so five effects make rows of two, two and one.
  for (int first = 0; first < effects.size(); first += 2) {
    auto* row = new CThumnailWidget(this);
    for (int position = first; position < qMin(first + 2, int(effects.size())); ++position) {
      m_loaded.append(false);
      auto* tile = new CEffectThumnail(row);
      tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      m_tiles.append(tile);
      tile->setId(effects[position]);
      row->addThumbnail(tile);
      row->setStrengthVisible(false);
      connect(tile, &CEffectThumnail::pressClicked, this, &CEffectTab::onDoEffect);
    }
    // Inserting before the last item keeps the stretch at the bottom, so the rows stay packed at
    // the top in list order.
    effectLeftLayout->insertWidget(effectLeftLayout->count() - 1, row, 0, Qt::AlignTop);
  }
  m_iconQueue.clear();
}

void CEffectTab::awaitThumbnailSource() { m_awaitingSource = true; }

void CEffectTab::thumbnailSourceReady() {
  m_awaitingSource = false;
  const int revision = effectThumbnailRevision();
  // Kept pictures are thrown away only when the source's revision has changed, so reopening on the
  // same picture needs no new renders for them.
  if (revision != m_picturesRevision) {
    m_pictures.clear();
    m_picturesRevision = revision;
  }
  fillTiles();
}

void CEffectTab::fillTiles() {
  m_iconQueue.clear();
  for (int position = 0; position < m_shown.size(); ++position) {
    // A kept null picture counts as present too, so a failed effect is not queued again until the
    // revision changes.
    if (m_pictures.contains(m_shown[position]))
      showPicture(position);
    else
      m_iconQueue << m_shown[position];
  }
}

void CEffectTab::iconTimerLoop() {
  // The queue is left untouched when a tick is skipped, so the same effect is tried at a later
  // tick.
  if (m_awaitingSource || isIconBusy() || m_iconQueue.isEmpty()) return;
  requestIcon(m_iconQueue.takeFirst());
}

void CEffectTab::requestIcon(int id) {
  // The request id encodes a position, so an effect that is not in the present grid cannot be
  // asked for and is dropped.
  const int position = m_shown.indexOf(id);
  if (position >= 0) renderEffectIcon(id, 0, m_requestBase + position);
}

// With base 2000, id 2005 is position 5, while a late 1005 lies below the base. After the wrap to
// 1000 a late 8005 gives 7005, which is not below 1000, and is dropped as well. The size check
// then keeps the position inside the lists.
void CEffectTab::onIPClientUpdateEffectIcon(int requestId, const QImage& image, int code, int, int) {
  // Answers of earlier builds fall outside the window of this build's ids.
  if (requestId < m_requestBase || requestId >= kRequestEnd || requestId - m_requestBase >= m_requestBase) return;
  const int position = requestId - m_requestBase;
  if (position >= m_shown.size()) return;
  // A failed picture leaves the tile blank; it is not asked for again.
  m_pictures.insert(m_shown[position], code >= 0 ? image : QImage());
  showPicture(position);
}

// Runs for kept pictures and fresh answers alike. When the tile is the current effect's, the grid
// also scrolls to it, so the arrival of that picture can move the view.
void CEffectTab::showPicture(int position) {
  CEffectThumnail* tile = m_tiles[position];
  tile->setName(effectName(m_shown[position]));
  if (m_current != -1 && m_shown.indexOf(m_current) == position) {
    scrollTo(position);
    // The strength row shows what the preview shows and Apply would put on the picture.
    rowOf(tile)->setStrengthVisible(true, m_blend);
  }
  tile->setImage(m_pictures.value(m_shown[position]));
  m_loaded[position] = true;
}

void CEffectTab::onShowFX(int category) {
  classicButton->setChecked(category == kClassic);
  vintageButton->setChecked(category == kVintage);
  bwButton->setChecked(category == kBlackAndWhite);
  artButton->setChecked(category == kArt);
  const bool build = isCategory(category);
  if (build) showEffects(categoryEffects(category));
  scrollTo(0);
  if (m_picked && m_current != -1)
    if (CEffectThumnail* tile = thumbnailOf(m_current)) tile->setChecked(true);
  // A grid left as it is keeps its queue, so that a picture on its way is not asked for twice.
  if (build && !m_awaitingSource) fillTiles();
}

void CEffectTab::selectEffect(int id) {
  clearThumbnails();
  // Set before the grid is rebuilt, because showPicture compares each tile with m_current to
  // decide which one gets the strength row.
  m_current = id;
  // A button of an exclusive group cannot be unchecked: with an id of no category the last
  // category stays checked.
  for (QAbstractButton* button : m_categories->buttons())
    button->setChecked(categoryEffects(m_categories->id(button)).contains(id));
  // Id 28 checks the black and white button and shows its list; id 108 is in no button's list, so
  // the category checked before is shown.
  onShowFX(m_categories->checkedId());
}

void CEffectTab::showCurrentEffect() {
  m_picked = false;
  if (CEffectThumnail* tile = m_current == -1 ? nullptr : thumbnailOf(m_current)) {
    markWithStrength(tile, m_blend);
    scrollTo(m_shown.indexOf(m_current));
  }
  m_undo.clear();
  m_redo.clear();
  m_step = stepOf(m_current);
}

void CEffectTab::onDoEffect() {
  auto* clicked = qobject_cast<CEffectThumnail*>(sender());
  if (!clicked) return;
  const int id = clicked->getId();
  if (id == m_current) return;
  // The old tile has to be unmarked while m_current still names it.
  if (CEffectThumnail* tile = m_current == -1 ? nullptr : thumbnailOf(m_current)) unmark(tile);
  m_current = id;
  // A newly chosen effect starts at full strength.
  markWithStrength(clicked, 0);
  previewEffect(id, true);
  m_picked = true;
  m_redo.clear();
  // The step being left goes onto the undo stack before m_step is replaced. Clicking 11 and then
  // 14 from no effect leaves {none, 11} on the stack and 14 as the step; one undo makes 11 current
  // and puts 14 on the redo stack.
  m_undo.append(m_step);
  m_step = stepOf(id);
  m_dialog->setUndoEnabled(true);
  m_dialog->setRedoEnabled(false);
}

void CEffectTab::undo() { stepThrough(m_undo, m_redo, &CEffectWidget::setUndoEnabled, &CEffectWidget::setRedoEnabled); }

void CEffectTab::redo() { stepThrough(m_redo, m_undo, &CEffectWidget::setRedoEnabled, &CEffectWidget::setUndoEnabled); }

// Undo and redo are the same move with stacks and button setters swapped. The receiving stack has
// just gained a step, so its button is enabled; the other is disabled only when its stack runs
// empty.
void CEffectTab::stepThrough(QVector<PreviewStep>& from, QVector<PreviewStep>& to, ButtonSetter fromButton,
                             ButtonSetter toButton) {
  if (from.isEmpty()) return;
  const PreviewStep step = from.takeLast();
  to.append(m_step);
  m_step = step;
  (m_dialog->*toButton)(true);
  if (from.isEmpty()) (m_dialog->*fromButton)(false);
  previewStep(step);
}

// Leaves the stacks and m_step to the caller. An effect outside the shown category has no tile to
// mark, but it becomes current and is previewed all the same.
void CEffectTab::previewStep(const PreviewStep& step) {
  const int id = step.value(1, -1);
  if (CEffectThumnail* tile = m_current == -1 ? nullptr : thumbnailOf(m_current)) unmark(tile);
  if (CEffectThumnail* tile = id == -1 ? nullptr : thumbnailOf(id)) {
    markWithStrength(tile, 0);
    scrollTo(m_shown.indexOf(id));
  }
  m_current = id;
  previewEffect(id, true);
}

void CEffectTab::clearEffect() {
  // With no effect current there is nothing to clear, so pressing none repeatedly adds no history
  // steps.
  if (m_current == -1) return;
  if (CEffectThumnail* tile = thumbnailOf(m_current)) unmark(tile);
  m_current = -1;
  previewEffect(-1, false);
  m_picked = false;
  m_undo.append(m_step);
  m_step = stepOf(-1);
}

void CEffectTab::previewEffect(int id, bool disableDialog) {
  if (disableDialog) m_dialog->setEnabled(false);
  // The dialog is told to wait before the request goes out, so the answer cannot come ahead of
  // that call.
  m_dialog->awaitPreview();
  setEffectValue(kShowEffect, id, kEffectRequest, false);
}

// Blend is 100 minus the strength, so 100 for no effect means zero strength and 0 means full
// strength.
void CEffectTab::getEffectValue(int* id, int* blend) const {
  *id = m_current;
  *blend = m_current == -1 ? 100 : m_blend;
}

void CEffectTab::enableIconTimer(bool on) {
  if (on)
    m_iconTimer->start();
  else
    m_iconTimer->stop();
}

CEffectThumnail* CEffectTab::thumbnailOf(int id) const {
  const int position = m_shown.indexOf(id);
  return position < 0 ? nullptr : m_tiles[position];
}

// Relies on the tile staying a direct child of its row, as showEffects creates it; callers use the
// result without a null check.
CThumnailWidget* CEffectTab::rowOf(CEffectThumnail* tile) {
  return qobject_cast<CThumnailWidget*>(tile->parentWidget());
}

void CEffectTab::unmark(CEffectThumnail* tile) {
  tile->setChecked(false);
  rowOf(tile)->setStrengthVisible(false);
}

void CEffectTab::markWithStrength(CEffectThumnail* tile, int blend) {
  tile->setChecked(true);
  rowOf(tile)->setStrengthVisible(true, blend);
}

// A position outside the grid, such as the -1 of a failed indexOf, finds no tile and scrolls to
// the top.
void CEffectTab::scrollTo(int position) {
  // The whole row of the tile comes into view; the first row is the top of the grid.
  CEffectThumnail* tile = m_tiles.value(position);
  if (!tile || position < 2)
    effectScrollArea->verticalScrollBar()->setValue(0);
  else
    effectScrollArea->ensureWidgetVisible(rowOf(tile), 0, 0);
}
