#include "alignment_dlg.h"

#include <QMouseEvent>
#include <QPixmap>

CAlignmentDlg::CAlignmentDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setupUi(this);
  // The transparent parts of the background are not part of the window.
  tarnwick::shapeToPicture(*this, QPixmap(QStringLiteral(":/res/tarnwick/Images/Alignment/align_background.png")));
  connect(pushButton, &QPushButton::clicked, this, &CAlignmentDlg::setAlignValue);
  connect(pushButton, &QPushButton::pressed, this, &CAlignmentDlg::onMouseMoveFilter);
  connect(pushButton_2, &QPushButton::pressed, this, &CAlignmentDlg::onMouseMoveFilter);
}

void CAlignmentDlg::setSelectImageNum(int count) {
  selectImageNum->setText(tr("Select %1 images").arg(count));
}

int CAlignmentDlg::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CAlignmentDlg::answerButton(tarnwick::DialogAnswer answer) const {
  if (answer == tarnwick::DialogAnswer::Ok) return pushButton;
  if (answer == tarnwick::DialogAnswer::Cancel) return pushButton_2;
  return nullptr;
}

void CAlignmentDlg::setAlignValue() {
  m_align = alignmentCheckBox->isChecked();
  m_deghost = deghostingCheckBox->isChecked();
  accept();
}

// Presses that a check box or a button takes never reach the dialog, so any press here is on the
// background or the label.
void CAlignmentDlg::mousePressEvent(QMouseEvent* event) { m_drag.press(*event); }

void CAlignmentDlg::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }
