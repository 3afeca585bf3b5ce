#include "alignment_dlg.h"

CAlignmentDlg::CAlignmentDlg(QWidget* parent) : QDialog(parent) { setWindowTitle(tr("Merge Options")); }
