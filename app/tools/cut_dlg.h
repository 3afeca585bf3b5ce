#pragma once
// The crop dialog: crops the full-resolution picture the main window hands it.
#include <QDialog>
#include <QImage>

class CCutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CCutDlg(QWidget* parent);
  void setCutImage(QImage image, int, int);
  QImage cutImage() const { return m_image; }

 private:
  QImage m_image;
};
