#include "share_view.h"

CShareView::CShareView(QWidget* parent, CMainWindow* mainWindow) : QDialog(parent), m_mainWindow(mainWindow) {
  setWindowTitle(tr("Share"));
}

CShareView::~CShareView() = default;

void CShareView::setImage(QImage image, int fit) {
  if (fit == 1)
    image = image.scaledToWidth(480, Qt::SmoothTransformation);
  else if (fit == -1)
    image = image.scaledToHeight(400, Qt::SmoothTransformation);
  m_image = image;
}

void CShareView::onIPClientSaveFile(int, bool) {}
