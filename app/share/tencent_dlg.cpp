/*
 * Builds the form of page 6 and shares from its button without checking the description: an
 * untouched prompt goes out as an empty text, because the inherited getUploadParams blanks it.
 */
#include "tencent_dlg.h"

CTencentDlg::CTencentDlg(QWidget* parent, CShareView* shareView)
    : CUntabbedSharePage(
          parent, shareView, 6, "qqToken",
          {"Loading web page...", nullptr, "Upload...", "Uploaded success.", "Uploaded failed."}) {
  setupUi(this);
  setUpPage(*this, graphicsView, nullptr, {descriptionStr}, {{descriptionStr, 120}});
  connect(shareBut, &QPushButton::clicked, this, &CTencentDlg::sharePhoto);
  showPrompt();
}

CTencentDlg::~CTencentDlg() = default;

void CTencentDlg::sharePhoto() { share(); }

void CTencentDlg::onAuthSuccess(int page) {
  // Read before the base call, which may change the line, and put back after it.
  const QString status = messageLabel->text();
  CUntabbedSharePage::onAuthSuccess(page);
  messageLabel->setText(status);
}
