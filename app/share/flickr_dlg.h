#pragma once
// The Flickr page (page id 0): title, description, tags, album and privacy of the shared photo.
#include "share_page.h"
#include "ui_flickr_dlg.h"

class CFlickrDlg : public CSharePage, public Ui::CFlickrDlg {
  Q_OBJECT

 public:
  CFlickrDlg(QWidget* parent, CShareView* shareView);
  ~CFlickrDlg() override;

  void getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                       QString& tags, QString& isPublic, QString& isFamily, QString& isFriend) const override;

 public slots:
  void sharePhoto();
};
