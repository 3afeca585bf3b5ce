#pragma once
// The effect dialog: the effect grid and its preview. The main window runs it once its first
// preview has arrived.
#include <QDialog>
#include <QImage>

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

 public slots:
  void onIPClientUpdateEffectImg(int requestId, QImage image, int code);

 private:
  CMainWindow* m_mainWindow;
  int m_effectId = -1;
  int m_strength = 0;
  bool m_waitingFirstPreview = false;
  QImage m_preview;
};
