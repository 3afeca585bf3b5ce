#pragma once
// The Create-HDR exposure chooser: the exposures of one scene, handed to the main window's merge.
#include <QDialog>
#include <QStringList>

class CMainWindow;

class CMergeHDRWidget : public QDialog {
  Q_OBJECT

 public:
  CMergeHDRWidget(QWidget* parent, CMainWindow* mainWindow);
  const QStringList& files() const { return m_files; }

 public slots:
  // Empties the chosen files.
  void onClearAll();

 private:
  CMainWindow* m_mainWindow;
  QStringList m_files;
};
