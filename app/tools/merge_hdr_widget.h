#pragma once
// The Create-HDR exposure chooser: the exposures of one scene, checked for one format and one
// pixel size, then handed to the main window's merge with the align and anti-ghost choices.
#include "frameless_drag.h"
#include "modal_seam.h"
#include "ui_merge_hdr_widget.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <array>

class CMainWindow;
class QTimer;

class CMergeHDRWidget : public QDialog, public Ui::MergeHDRWidget, public tarnwick::AnswerableDialog {
  Q_OBJECT

 public:
  CMergeHDRWidget(QWidget* parent, CMainWindow* mainWindow);

  // The chosen paths in the order they are checked and handed over (the list widget shows them
  // sorted).
  const QStringList& files() const { return m_fileList; }
  // Whether the sizes of the files are being asked for.
  bool isChecking() const { return m_checking; }

  // Runs the chooser modally (or lets the test hook answer it).
  int exec() override;
  QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

 public slots:
  // Empties the list (and abandons a check under way).
  void onClearAll();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private slots:
  void onStartMergeHDR();
  void onCancelMergeHDRWidget() { hide(); }
  void onSelectImage();
  void onAddImage();
  void onRemoveCurrentSelectedFile();
  void onChangeCurrentRow(int row) { m_currentRow = row; }
  void onWaitLoadImagesIcon();
  void onIPClientUpdateHDRIcon(int requestId, const QImage& image, int code, int sourceWidth, int sourceHeight);
  void onMouseMoveFilter() { m_drag.stop(); }

 private:
  void updateButtons();
  void refreshFileList();
  // Lists the files again after browse or add and selects the first entry of the sorted view.
  void showChosenFiles();
  QStringList askForFiles();
  void linkCurrentRow(bool linked);
  void setControlsEnabled(bool enabled);
  // Ends the check: timer and wait row stopped, sizes forgotten, controls usable again.
  void endCheck();
  // Message 7 (mixed formats or sizes).
  void showMismatch();
  // The cannot-be-loaded message with the names of the files the engine could not read.
  void showUnreadable(const QStringList& names);
  void handOver();

  CMainWindow* m_mainWindow;
  QStringList m_fileList;
  bool m_align = true;
  bool m_deghost = false;
  QTimer* m_iconTimer = nullptr;
  int m_nextRequest = 0;
  int m_currentRow = -1;
  tarnwick::FramelessDrag m_drag;
  QList<int> m_widths;
  QList<int> m_heights;
  QList<int> m_codes;
  bool m_checking = false;
  // Answers still due to a check that was abandoned; they are not part of the next one.
  int m_abandonedReplies = 0;
  int m_ringFrame = 0;
  std::array<QPixmap, 8> m_ringFrames;
};
