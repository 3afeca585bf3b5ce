#include "tencent_dlg.h"

CTencentDlg::CTencentDlg(QWidget* parent, CShareView* shareView)
    : CSharePage(parent, shareView, 6, "qqToken",
                 {"Loading web page...", nullptr, "Upload...", "Uploaded success.", "Uploaded failed."}) {
  setupUi(this);
  setUpPage(*this, graphicsView, nullptr, {descriptionStr}, {{descriptionStr, 120}});
  connect(shareBut, &QPushButton::clicked, this, &CTencentDlg::sharePhoto);
}

CTencentDlg::~CTencentDlg() = default;

void CTencentDlg::sharePhoto() { share(); }
