#pragma once
// The Tencent microblog page (page id 6; built by the sharing window without a tab): a
// description.
#include "ui_tencent_dlg.h"
#include "untabbed_share_page.h"

class CTencentDlg : public CUntabbedSharePage, public Ui::CTencentDlg {
  Q_OBJECT

 public:
  CTencentDlg(QWidget* parent, CShareView* shareView);
  ~CTencentDlg() override;

 public slots:
  void sharePhoto();
  // The status line keeps the login's text.
  void onAuthSuccess(int page) override;
};
