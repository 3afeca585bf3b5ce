#pragma once
// The effect dialog's grid: four category buttons over a scrolling grid of effect tiles, two to a
// row. It asks the engine client for the tiles' pictures one at a time, matches the answers to the
// grid through a window of request ids, previews a clicked effect through the effect preview
// worker and keeps the preview history behind the dialog's undo, redo and none buttons. The
// pictures are kept by effect until the picture they are made from changes.
#include "ui_effect_tab.h"

#include <QHash>
#include <QImage>
#include <QVector>
#include <QWidget>

class CEffectThumnail;
class CEffectWidget;
class CThumnailWidget;
class QButtonGroup;
class QTimer;

class CEffectTab : public QWidget, public Ui::EffectTab {
  Q_OBJECT

 public:
  // A build's thumbnail request ids are its base plus the tile's position; the base moves on by
  // this step with every build and comes back to it from kRequestWrap on.
  static constexpr int kRequestStep = 1000;
  static constexpr int kRequestWrap = 9000;
  static constexpr int kRequestEnd = 10000;
  static constexpr int kIconTickMs = 80;
  // One step of the preview history, as an applied effect step: {1, effect id, 0, 0}.
  using PreviewStep = QVector<int>;

  explicit CEffectTab(CEffectWidget* dialog);

  // Makes `id` the current effect and shows the category that holds it (the last one shown when
  // none does).
  void selectEffect(int id);
  // Marks the current effect with its strength row and starts the preview history from it.
  void showCurrentEffect();
  // Back to no effect at full strength, an empty history and the classic category checked; the
  // grid is left as it is.
  void resetEffect();
  // An opening has started the render of the picture the thumbnails are made from: no thumbnail
  // is asked for until thumbnailSourceReady.
  void awaitThumbnailSource();
  // That picture has come: the kept thumbnails are shown if it is unchanged, and the missing ones
  // asked for.
  void thumbnailSourceReady();
  // The none button: previews no effect.
  void clearEffect();
  // One step back or forward in the preview history.
  void undo();
  void redo();
  // The current effect (-1 for none) and its blend value (100 when there is no effect).
  void getEffectValue(int* id, int* blend) const;
  // The blend value of the current effect's strength row.
  void setStrength(int blend) { m_blend = blend; }
  void enableIconTimer(bool on);

  int currentEffect() const { return m_current; }
  int requestBase() const { return m_requestBase; }
  // The effects of the grid in display order, and whether each one's picture has come.
  const QVector<int>& shownEffects() const { return m_shown; }
  const QVector<bool>& loadedFlags() const { return m_loaded; }
  // The tile at a position of the grid.
  CEffectThumnail* thumbnailAt(int position) const { return m_tiles.value(position); }
  QTimer* iconTimer() const { return m_iconTimer; }

 public slots:
  // Asks for the next tile's picture while no thumbnail worker is busy.
  void iconTimerLoop();
  // Shows a category: 0 the full list, 1 to 4 the buttons' lists; any other number builds nothing.
  void onShowFX(int category);
  void onIPClientUpdateEffectIcon(int requestId, const QImage& image, int code, int width, int height);
  // A tile's click: previews its effect.
  void onDoEffect();

 private:
  void clearThumbnails();
  void showEffects(const QVector<int>& effects);
  void requestIcon(int id);
  // Shows the kept pictures in their tiles and queues the rest.
  void fillTiles();
  // Shows the kept picture of a tile, with its name.
  void showPicture(int position);
  // The tile of an effect of the grid, or null.
  CEffectThumnail* thumbnailOf(int id) const;
  static CThumnailWidget* rowOf(CEffectThumnail* tile);
  void unmark(CEffectThumnail* tile);
  // Marks a tile and shows its strength row at a blend value.
  void markWithStrength(CEffectThumnail* tile, int blend);
  void scrollTo(int position);
  // Takes the newest step of `from` as the current one, the current one going onto `to`, and
  // previews it; the buttons of the two stacks follow.
  using ButtonSetter = void (CEffectWidget::*)(bool);
  void stepThrough(QVector<PreviewStep>& from, QVector<PreviewStep>& to, ButtonSetter fromButton, ButtonSetter toButton);
  // Previews a step of the history.
  void previewStep(const PreviewStep& step);
  // Asks the preview worker for an effect at full strength; clicks and history steps also disable
  // the dialog until the preview comes.
  void previewEffect(int id, bool disableDialog);

  CEffectWidget* m_dialog;
  QTimer* m_iconTimer;
  QButtonGroup* m_categories;
  QVector<int> m_shown;
  QVector<bool> m_loaded;
  QVector<CEffectThumnail*> m_tiles;
  QVector<int> m_iconQueue;
  // The thumbnails made so far, by effect (null for a failed one), and the revision of the picture
  // they were made from.
  QHash<int, QImage> m_pictures;
  int m_picturesRevision = 0;
  bool m_awaitingSource = false;
  int m_requestBase = kRequestStep;
  int m_current = -1;
  int m_blend = 0;
  // Set by a click, cleared by none, showCurrentEffect and resetEffect: a rebuilt grid marks the
  // clicked effect again.
  bool m_picked = false;
  QVector<PreviewStep> m_undo;
  QVector<PreviewStep> m_redo;
  PreviewStep m_step;
};
