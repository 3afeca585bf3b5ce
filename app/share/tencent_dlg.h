#pragma once
// The Tencent microblog page (page id 6; built by the sharing window without a tab): a
// description.
#include "share_page.h"
#include "ui_tencent_dlg.h"

class CTencentDlg : public CSharePage, public Ui::CTencentDlg {
  Q_OBJECT

 public:
  CTencentDlg(QWidget* parent, CShareView* shareView);
  ~CTencentDlg() override;

 public slots:
  void sharePhoto();
};
