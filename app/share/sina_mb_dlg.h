#pragma once
// The Sina microblog page (page id 4; built by the sharing window without a tab): a description.
#include "share_page.h"
#include "ui_sina_mb_dlg.h"

class CSinaMBDlg : public CSharePage, public Ui::CSinaMBDlg {
  Q_OBJECT

 public:
  CSinaMBDlg(QWidget* parent, CShareView* shareView);
  ~CSinaMBDlg() override;

 public slots:
  void sharePhoto();
};
