#include "merge_hdr_widget.h"

CMergeHDRWidget::CMergeHDRWidget(QWidget* parent, CMainWindow* mainWindow)
    : QDialog(parent), m_mainWindow(mainWindow) {
  setWindowTitle(tr("Create HDR"));
}

void CMergeHDRWidget::onClearAll() { m_files.clear(); }
