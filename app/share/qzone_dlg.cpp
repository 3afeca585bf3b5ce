#include "qzone_dlg.h"

CQzoneDlg::CQzoneDlg(QWidget* parent, CShareView* shareView)
    : CSharePage(parent, shareView, 3, "qzoneToken",
                 {"Loading web page...", "Updating album list...", "Uploading...", "Uploaded success.",
                  "Uploaded failed."}) {
  setupUi(this);
  setUpPage(*this, imageLabel, albumComboBox, {newAlbumBut, titleStr, descriptionStr, albumComboBox},
            {{titleStr, 30}, {descriptionStr, 200}});
  connect(shareBut, &QPushButton::clicked, this, &CQzoneDlg::sharePhoto);
}

CQzoneDlg::~CQzoneDlg() = default;

void CQzoneDlg::sharePhoto() { share(); }
