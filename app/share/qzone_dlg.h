#pragma once
// The QQ zone page (page id 3; built by the sharing window without a tab): album, title and
// description of the shared photo.
#include "share_page.h"
#include "ui_qzone_dlg.h"

class CQzoneDlg : public CSharePage, public Ui::CQzoneDlg {
  Q_OBJECT

 public:
  CQzoneDlg(QWidget* parent, CShareView* shareView);
  ~CQzoneDlg() override;

 public slots:
  void sharePhoto();
};
