#pragma once
// The Sina microblog page (page id 4; built by the sharing window without a tab): a description,
// which it will not share empty.
#include "ui_sina_mb_dlg.h"
#include "untabbed_share_page.h"

class CSinaMBDlg : public CUntabbedSharePage, public Ui::CSinaMBDlg {
  Q_OBJECT

 public:
  CSinaMBDlg(QWidget* parent, CShareView* shareView);
  ~CSinaMBDlg() override;

  // The description as it stands, the prompt included.
  void getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                       QString& tags, QString& isPublic, QString& isFamily, QString& isFriend) const override;

 public slots:
  // Refuses an empty or untouched description, in red.
  void sharePhoto();
  void onLogin() override;
  void onAuthSuccess(int page) override;

 private:
  // The status line's grey, which also ends a red message.
  void greyStatus();
};
