#include "sina_mb_dlg.h"

CSinaMBDlg::CSinaMBDlg(QWidget* parent, CShareView* shareView)
    : CSharePage(parent, shareView, 4, "sinaToken",
                 {"Loading web page...", nullptr, "Uploading...", "Uploaded success.", "Uploaded failed."}) {
  setupUi(this);
  setUpPage(*this, imageLabel, nullptr, {descriptionStr}, {{descriptionStr, 120}});
  connect(shareBut, &QPushButton::clicked, this, &CSinaMBDlg::sharePhoto);
}

CSinaMBDlg::~CSinaMBDlg() = default;

void CSinaMBDlg::sharePhoto() { share(); }
