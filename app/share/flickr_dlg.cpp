/*
 * Ties the Flickr form to CSharePage: the constructor hands its widgets to setUpPage, a click on
 * the button runs share(), and getUploadParams puts the form's own values over those of the base.
 */
#include "flickr_dlg.h"

CFlickrDlg::CFlickrDlg(QWidget* parent, CShareView* shareView)
    : CSharePage(parent, shareView, 0, "flickrToken",
                 {"loading...", "Loading album list...", "Sending...", "Photo shared successfully!",
                  "Failed to share!"}) {
  setupUi(this);
  privateRadioButton->setChecked(true);
  setUpPage(*this, imageLabel, albumComboBox,
            {nameStr, descriptionStr, labelStr, albumComboBox, privateRadioButton, publicRadioButton},
            {{nameStr, 260}, {descriptionStr, 1000}, {labelStr, 260}});
  connect(shareBut, &QPushButton::clicked, this, &CFlickrDlg::sharePhoto);
  descriptionStr->setStyleSheet(kDescriptionStyle);
}

CFlickrDlg::~CFlickrDlg() = default;

void CFlickrDlg::getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                                 QString& tags, QString& isPublic, QString& isFamily,
                                 QString& isFriend) const {
  // Has to run first: title, tags and isPublic are overwritten below, and a later call to the base
  // could undo that. The other parameters stay as the base leaves them.
  CSharePage::getUploadParams(description, albumId, albumName, title, tags, isPublic, isFamily, isFriend);
  title = nameStr->toPlainText();
  tags = labelStr->toPlainText();
  isPublic = privateRadioButton->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

void CFlickrDlg::sharePhoto() { share(); }
