#pragma once
// The RenRen page (page id 5; built by the sharing window without a tab): album and description.
#include "ui_renren_dlg.h"
#include "untabbed_share_page.h"

class CRenRenDlg : public CUntabbedSharePage, public Ui::CRenRenDlg {
  Q_OBJECT

 public:
  CRenRenDlg(QWidget* parent, CShareView* shareView);
  ~CRenRenDlg() override;

 public slots:
  void sharePhoto();
};
