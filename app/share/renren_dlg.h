#pragma once
// The RenRen page (page id 5; built by the sharing window without a tab): album and description.
#include "share_page.h"
#include "ui_renren_dlg.h"

class CRenRenDlg : public CSharePage, public Ui::CRenRenDlg {
  Q_OBJECT

 public:
  CRenRenDlg(QWidget* parent, CShareView* shareView);
  ~CRenRenDlg() override;

 public slots:
  void sharePhoto();
};
