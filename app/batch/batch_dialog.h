#pragma once
// The batch dialog: many pictures processed with one set of values.
#include <QDialog>

class CMainWindow;

class CBatch : public QDialog {
  Q_OBJECT

 public:
  CBatch(QWidget* parent, CMainWindow* mainWindow);
  // Prepares the dialog before each run.
  void initBatch();

 private:
  CMainWindow* m_mainWindow;
  bool m_closeWhenFinished = false;
};
