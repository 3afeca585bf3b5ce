#include "batch_dialog.h"

CBatch::CBatch(QWidget* parent, CMainWindow* mainWindow) : QDialog(parent), m_mainWindow(mainWindow) {
  setWindowTitle(tr("Batch"));
}

void CBatch::initBatch() { m_closeWhenFinished = false; }
