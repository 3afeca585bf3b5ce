#pragma once
// The one-click effects dialog: the current picture with one effect previewed on it, the effect
// grid beside it, the preview's history and zoom controls under it, and Apply and Cancel. The main
// window creates it once and runs it when the first preview of an opening has arrived; Apply puts
// the previewed effect on the picture and into the adjustment panel's history.
#include "modal_seam.h"
#include "ui_effect_widget.h"

#include <QDialog>
#include <QImage>
#include <QVector>

class CEffectTab;
class CEffectView;
class CMainWindow;
class QTimer;

class CEffectWidget : public QDialog, public Ui::EffectWidget, public tarnwick::AnswerableDialog {
  Q_OBJECT

 public:
  // An applied effect: {1, effect id, blend value, 0}; {0, -1, 0, 0} when an undo leaves none.
  using EffectStep = QVector<int>;
  // The messages of an opening that ends without the dialog, and of a preview the engine failed.
  static constexpr int kPreviewFailedMessage = 42;
  static constexpr int kPreviewLateMessage = 43;

  CEffectWidget(QWidget* parent, CMainWindow* mainWindow);

  // Prepares an opening: a fresh effect preview worker with the panel's values; its first preview
  // opens the dialog through the main window and lets the grid make its thumbnails. Should it fail
  // or not come in time, the main window leaves its busy state with a message instead.
  void initEffectWidget();
  // Forgets the applied effect (a new picture).
  void resetEffect();
  // The effect on the picture (-1 for none) and its blend value, as save passes them on. Only
  // Apply, the panel's replays and a new picture change them, never a preview.
  void getEffectValue(int& effectId, int& blend) const;
  // The panel's undo and redo of an applied effect: the step goes on the picture again.
  void undoEffect(EffectStep step);
  void redoEffect(EffectStep step);

  // What the grid and the canvas call. A preview has been asked for: the canvas shows that it
  // waits; should the preview not come in time, the dialog is usable again and says so.
  void awaitPreview();
  void setUndoEnabled(bool enabled);
  void setRedoEnabled(bool enabled);
  // Shows a scale on the zoom slider without zooming.
  void setZoomSliderValue(double scale);

  // Runs the dialog modally (or lets the test hook answer it): 1 after Apply, 0 otherwise.
  int exec() override;
  QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

  // How long a preview is waited for: a few seconds, longer for a large picture.
  static int previewTimeoutMs(QSize picture);

  CEffectTab* effectTab() const { return m_effectTab; }
  CEffectView* effectView() const { return m_effectView; }
  QTimer* previewTimer() const { return m_previewTimer; }

 signals:
  void updateEffect(QVector<int> step);

 public slots:
  void onIPClientUpdateEffectImg(int requestId, const QImage& image, int code);
  void OnApply();
  void OnCancel();
  void OnClose();
  void OnEffectZoomUp();
  void OnEffectZoomDown();
  void OnSetZoomValue(int percent);
  void onUndo();
  void onRedo();
  void onNone();
  // A preview did not come in time.
  void onPreviewTimeout();

 protected:
  // The frameless dialog does not move: presses and drags on its own surface do nothing.
  void mousePressEvent(QMouseEvent*) override {}
  void mouseReleaseEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent*) override {}
  void leaveEvent(QEvent* event) override;

 private:
  void applyStep(const EffectStep& step);
  // An opening that ends without the dialog: the main window leaves its busy state and says why.
  void abandonOpening(int messageId, const QString& text);
  // A message over the running dialog.
  void tellInDialog(int messageId, const QString& text);

  CMainWindow* m_mainWindow;
  CEffectTab* m_effectTab;
  CEffectView* m_effectView;
  QTimer* m_previewTimer;
  int m_effectId = -1;
  int m_blend = 0;
  bool m_waitingFirstPreview = false;
  bool m_running = false;  // inside the modal run
};
