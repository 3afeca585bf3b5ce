/*
 * Builds the form of page 2 and starts the share from its button. It derives from CSharePage
 * directly, so its description has no prompt to filter out.
 */
#include "twitter_dlg.h"

CTwitter::CTwitter(QWidget* parent, CShareView* shareView)
    : CSharePage(
          parent, shareView, 2, "twitterToken",
          {"loading...", nullptr, "Sending...", "Photo shared successfully!", "Failed to share!", nullptr}) {
  setupUi(this);
  setUpPage(*this, imageLabel, nullptr, {descriptionStr}, {{descriptionStr, 95}});
  connect(shareBut, &QPushButton::clicked, this, &CTwitter::sharePhotoTwitter);
  descriptionStr->setStyleSheet(kDescriptionStyle);
}

CTwitter::~CTwitter() = default;

void CTwitter::sharePhotoTwitter() { share(); }

void CTwitter::onAuthSuccess(int page) {
  // Another page's login must leave this status line alone.
  if (page != pageId()) return;
  CSharePage::onAuthSuccess(page);
  messageLabel->setText(QStringLiteral(" "));
}
