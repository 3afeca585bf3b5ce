#pragma once
// The crop dialog: the main window runs one for each crop with the full-resolution picture. It
// holds the crop canvas and the navigator; around them twelve ratio buttons, a keep-proportions
// box, width and height edits, a zoom slider with zoom and fit buttons, undo, redo and reset of
// crop steps, and Confirm and Cancel. It computes nothing of the crop itself: it turns input into
// calls to the canvas, mirrors the canvas's state, and on Confirm hands the cropped picture and
// where it lies in the received one to the main window.
#include "cut_view_host.h"
#include "modal_seam.h"
#include "ui_cut_dialog.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QVector>

class CCutMinview;
class CCutView;
class CMainWindow;
class QButtonGroup;

class CCutDlg : public QDialog, public Ui::CutDialog, public ICutViewHost, public tarnwick::AnswerableDialog {
  Q_OBJECT

 public:
  // `parent` is the main window, which receives the confirmed crop.
  explicit CCutDlg(QWidget* parent);

  // The picture to crop; the two ints pass to the canvas. Starts free, uncut, at the fitted view.
  void setCutImage(const QImage& image, int a, int b);

  // What the canvas asks of its dialog.
  QSize getMinviewSize() const override;
  QLineEdit* cutWidthEdit() const override { return widthEdit; }
  QLineEdit* cutHeightEdit() const override { return heightEdit; }

  // Where the cut picture lies in the received one: x, y, width, height, the turn in degrees, and
  // the received picture's width and height.
  QVector<double> cutResult() const;

  CCutView* canvas() const { return m_canvas; }
  CCutMinview* navigator() const { return m_navigator; }
  int zoomPosition() const { return m_zoomPosition; }
  int selectedRatioId() const { return m_ratioId; }
  QSize maxSize() const { return {m_maxWidth, m_maxHeight}; }

  // Runs the dialog modally (or lets the test hook answer it); every run ends rejected.
  int exec() override;
  QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

  // The width / height that a ratio button sends to the canvas; 0 (free) for any other id.
  static double ratioOf(int id);

 signals:
  void sigChangeWidth(int width, bool keepProportions);
  void sigChangeHeight(int height, bool keepProportions);
  void sigZoomOut();
  void sigZoomIn();

 public slots:
  void onCutSizeChanged(int id);
  void onConfirm();
  void setCutSize(int width, int height);
  void setMaxSize(int maxWidth, int maxHeight, int);
  void initSlider(int steps);
  void onUpdateZoomSlider(int direction);
  void setUndoEnable(bool undo, bool redo);
  void setResetEnable(bool enable);

 private slots:
  void lineChangedDealing(const QString& text);
  void onCheckGroup(bool ticked);
  void onZoomSliderChanged(int action);
  void onAdjustScreen();
  void onClose();
  void onInitDlg();
  void onEditingFinished();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void connectCanvas();
  // Back to the free ratio with the box clear.
  void selectFreeRatio();

  CCutView* m_canvas;
  CCutMinview* m_navigator;
  QPointer<CMainWindow> m_mainWindow;
  QButtonGroup* m_ratioGroup;
  int m_currentWidth = 0;
  int m_currentHeight = 0;
  int m_maxWidth = 0;
  int m_maxHeight = 0;
  int m_ratioId = 0;
  bool m_keepProportions = false;
  int m_zoomPosition = 0;
  bool m_dragging = false;
  QPoint m_lastGlobal;
};
