/*
 * Sets up a page with an album list and a description of at most 240, and passes its share button
 * on to the base class.
 */
#include "renren_dlg.h"

CRenRenDlg::CRenRenDlg(QWidget* parent, CShareView* shareView)
    : CUntabbedSharePage(parent, shareView, 5, "renrenToken",
                         {"Loading web page...", "Updating album list...", "Uploading...",
                          "Uploaded success.", "Uploaded failed."}) {
  // Has to run first, as it creates the widgets handed to setUpPage.
  setupUi(this);
  setUpPage(*this, imageLabel, albumComboBox, {albumComboBox, descriptionStr}, {{descriptionStr, 240}});
  connect(shareBut, &QPushButton::clicked, this, &CRenRenDlg::sharePhoto);
  showPrompt();
}

CRenRenDlg::~CRenRenDlg() = default;

void CRenRenDlg::sharePhoto() { share(); }
