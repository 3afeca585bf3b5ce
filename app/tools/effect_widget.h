#pragma once
// The one-click effects dialog: the current picture with one effect previewed on it, the effect
// grid beside it, the preview's history and zoom controls under it, and Apply and Cancel. The main
// window creates it once and runs it when the first preview of an opening has arrived; Apply puts
// the previewed effect on the picture and into the adjustment panel's history.
#include "ui_effect_widget.h"

#include <QDialog>
#include <QImage>
#include <QVector>

class CEffectTab;
class CEffectView;
class CMainWindow;

class CEffectWidget : public QDialog, public Ui::EffectWidget {
  Q_OBJECT

 public:
  // An applied effect: {1, effect id, blend value, 0}; {0, -1, 0, 0} when an undo leaves none.
  using EffectStep = QVector<int>;

  CEffectWidget(QWidget* parent, CMainWindow* mainWindow);

  // Prepares an opening: a fresh effect preview worker with the panel's values; its first preview
  // opens the dialog through the main window.
  void initEffectWidget();
  // Forgets the applied effect (a new picture).
  void resetEffect();
  // The effect on the picture (-1 for none) and its blend value, as save passes them on.
  void getEffectValue(int& effectId, int& blend) const;
  // The panel's undo and redo of an applied effect: the step goes on the picture again.
  void undoEffect(EffectStep step);
  void redoEffect(EffectStep step);

  // What the grid and the canvas call.
  void setBusy(bool on);
  void setUndoEnabled(bool enabled);
  void setRedoEnabled(bool enabled);
  // Shows a scale on the zoom slider without zooming.
  void setZoomSliderValue(double scale);

  CEffectTab* effectTab() const { return m_effectTab; }
  CEffectView* effectView() const { return m_effectView; }

 public slots:
  void onIPClientUpdateEffectImg(int requestId, const QImage& image, int code);
  void OnApply();
  void OnCancel();
  void OnEffectZoomUp();
  void OnEffectZoomDown();
  void OnSetZoomValue(int percent);
  void onUndo();
  void onRedo();
  void onNone();

 private:
  void applyStep(const EffectStep& step);

  CMainWindow* m_mainWindow;
  CEffectTab* m_effectTab;
  CEffectView* m_effectView;
  int m_effectId = -1;
  int m_blend = 0;
  bool m_waitingFirstPreview = false;
};
