#pragma once
// The merge-options dialog: whether a merge aligns the exposures and removes ghosts. It also holds
// the two options of every merge the main window starts; the options change only through OK and
// the setters, never by a mere click on a check box.
#include "frameless_drag.h"
#include "modal_seam.h"
#include "ui_alignment.h"

#include <QDialog>

class CAlignmentDlg : public QDialog, public Ui::Alignment, public tarnwick::AnswerableDialog {
  Q_OBJECT

 public:
  explicit CAlignmentDlg(QWidget* parent);

  // The label's "Select %1 images" with the number of images to merge.
  void setSelectImageNum(int count);
  void setAlignment(bool align) { m_align = align; }
  void setDeghosting(bool deghost) { m_deghost = deghost; }
  // The options a merge reads.
  bool alignment() const { return m_align; }
  bool deghosting() const { return m_deghost; }

  // Runs the dialog modally (or lets the test hook answer it): 1 after OK, 0 otherwise.
  int exec() override;
  QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

 public slots:
  // OK: the options take the check boxes' states and the dialog is accepted.
  void setAlignValue();
  void onMouseMoveFilter() { m_drag.stop(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  tarnwick::FramelessDrag m_drag;
  bool m_align = true;
  bool m_deghost = true;
};
