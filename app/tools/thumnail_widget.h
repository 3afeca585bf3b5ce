#pragma once
// One row of the effect grid: up to two effect tiles side by side and, under them, the strength
// bar of the effect being previewed. Moving its slider previews the effect at that strength and
// tells the grid the blend value that Apply will put on the picture.
#include "ui_thumnail_widget.h"

#include <QWidget>

class CEffectTab;

class CThumnailWidget : public QWidget, public Ui::ThumnailWidget {
  Q_OBJECT

 public:
  // `parent` is the grid that fills the row.
  explicit CThumnailWidget(QWidget* parent);

  // Into the left column, then the right one; a third tile is placed nowhere.
  void addThumbnail(QWidget* thumbnail);
  // Shows or hides the strength bar. A shown bar shows the strength of the blend value (0 = full
  // effect) and hands the value to the grid, without asking the engine for anything: the preview
  // already has that strength.
  void setStrengthVisible(bool visible, int blend = 0);
  int blendValue() const { return m_blend; }

 public slots:
  // The slider's value: previews the effect at that strength.
  void onStrenth(int strength);

 private:
  int m_blend = 0;
  CEffectTab* m_grid;
};
