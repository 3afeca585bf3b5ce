#include "cut_dlg.h"

CCutDlg::CCutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Crop"));
  // The main window forgets the dialog after its run.
  setAttribute(Qt::WA_DeleteOnClose);
}

void CCutDlg::setCutImage(QImage image, int, int) { m_image = image; }
