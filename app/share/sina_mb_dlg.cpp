/*
 * Builds the form of page 4 and checks its description before a share. setupUi has to come first
 * in the constructor, since it creates the widgets the other calls use. The share button leads to
 * sharePhoto, which either stops with a red message or goes on to share().
 */
#include "sina_mb_dlg.h"

CSinaMBDlg::CSinaMBDlg(QWidget* parent, CShareView* shareView)
    : CUntabbedSharePage(
          parent, shareView, 4, "sinaToken",
          {"Loading web page...", nullptr, "Uploading...", "Uploaded success.", "Uploaded failed."}) {
  setupUi(this);
  greyStatus();
  setUpPage(*this, imageLabel, nullptr, {descriptionStr}, {{descriptionStr, 120}});
  connect(shareBut, &QPushButton::clicked, this, &CSinaMBDlg::sharePhoto);
  showPrompt();
}

CSinaMBDlg::~CSinaMBDlg() = default;

void CSinaMBDlg::getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                                 QString& tags, QString& isPublic, QString& isFamily,
                                 QString& isFriend) const {
  // Calls CSharePage past CUntabbedSharePage, whose version would blank the description while the
  // prompt shows.
  CSharePage::getUploadParams(description, albumId, albumName, title, tags, isPublic, isFamily, isFriend);
}

void CSinaMBDlg::greyStatus() { messageLabel->setStyleSheet(QStringLiteral("color:rgb(210, 210, 210);")); }

void CSinaMBDlg::sharePhoto() {
  greyStatus();
  if (showsPrompt() || descriptionStr->toPlainText().isEmpty()) {
    messageLabel->setStyleSheet(QStringLiteral("color:rgb(217, 26, 26)"));
    showStatus("please input description");
    setControlsEnabled(true);
    setOtherTabsEnabled(true);
    return;
  }
  share();
}

void CSinaMBDlg::onLogin() {
  greyStatus();
  CUntabbedSharePage::onLogin();
}

void CSinaMBDlg::onAuthSuccess(int page) {
  // Without this check, another page's login would wipe this page's status line.
  if (page != pageId()) return;
  CUntabbedSharePage::onAuthSuccess(page);
  messageLabel->setText(QString());
}
