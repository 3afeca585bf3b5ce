#pragma once
// The Facebook page (page id 1): album and description of the shared photo.
#include "share_page.h"
#include "ui_facebook_dlg.h"

class CFacebookDlg : public CSharePage, public Ui::FacebookDlg {
  Q_OBJECT

 public:
  CFacebookDlg(QWidget* parent, CShareView* shareView);
  ~CFacebookDlg() override;

 public slots:
  void shareAlbumFacebook();
};
