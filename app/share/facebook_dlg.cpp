/*
 * Ties the Facebook form to CSharePage, which is given the form's widgets and whose share() runs
 * on a click.
 */
#include "facebook_dlg.h"

CFacebookDlg::CFacebookDlg(QWidget* parent, CShareView* shareView)
    : CSharePage(parent, shareView, 1, "facebookToken",
                 {"loading...", "Loading album list...", "Sending...", "Photo shared successfully!",
                  "Failed to share!"}) {
  // Creates the widgets that the calls below pass on, so it comes first.
  setupUi(this);
  setUpPage(*this, imageLabel, photoAbulmQCTB, {photoAbulmQCTB, descriptionStr}, {{descriptionStr, 1000}});
  connect(shareBut, &QPushButton::clicked, this, &CFacebookDlg::shareAlbumFacebook);
  descriptionStr->setStyleSheet(kDescriptionStyle);
}

CFacebookDlg::~CFacebookDlg() = default;

void CFacebookDlg::shareAlbumFacebook() { share(); }
