#pragma once
// The merge-options dialog: whether a merge aligns the exposures and removes ghosts.
#include <QDialog>

class CAlignmentDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAlignmentDlg(QWidget* parent);

  void setAlignment(bool align) { m_alignment = align; }
  void setDeghosting(bool deghost) { m_deghosting = deghost; }
  bool alignment() const { return m_alignment; }
  bool deghosting() const { return m_deghosting; }
  void setSelectImageNum(int count) { m_imageCount = count; }

 private:
  bool m_alignment = false;
  bool m_deghosting = false;
  int m_imageCount = 0;
};
