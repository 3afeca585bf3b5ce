#pragma once
// The Twitter page (page id 2): a short description and no albums.
#include "share_page.h"
#include "ui_twitter_dlg.h"

class CTwitter : public CSharePage, public Ui::CTwitter {
  Q_OBJECT

 public:
  CTwitter(QWidget* parent, CShareView* shareView);
  ~CTwitter() override;

 public slots:
  void sharePhotoTwitter();
  // A login that stored a token enables the page at once: there is no album list to wait for.
  void onAuthSuccess(int page) override;
};
