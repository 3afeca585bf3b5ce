#pragma once
// The effect dialog: the effect grid and its preview. The main window runs it once its first
// preview has arrived.
#include <QDialog>
#include <QImage>
#include <QVector>

class CMainWindow;

class CEffectWidget : public QDialog {
  Q_OBJECT

 public:
  CEffectWidget(QWidget* parent, CMainWindow* mainWindow);

  // Restarts the engine client's effect worker with the document's current values; the first
  // preview it sends opens the dialog through the main window.
  void initEffectWidget();
  // Forgets the applied effect.
  void resetEffect();
  // The applied effect (-1 none) and its strength value.
  void getEffectValue(int& effectId, int& strength) const;
  // Undo and redo of an applied effect: the step {.., effect id, 100 - strength %, ..} becomes the
  // current effect and goes to the engine; the window waits for the answer. {0, -1, 0, 0} is no
  // effect.
  void undoEffect(QVector<int> effectStep);
  void redoEffect(QVector<int> effectStep);

 public slots:
  void onIPClientUpdateEffectImg(int requestId, QImage image, int code);

 private:
  void makeCurrentAndSend(const QVector<int>& effectStep);

  CMainWindow* m_mainWindow;
  int m_effectId = -1;
  int m_strength = 0;
  bool m_waitingFirstPreview = false;
  QImage m_preview;
};
