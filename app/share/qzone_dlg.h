#pragma once
// The QQ zone page (page id 3; built by the sharing window without a tab): album, title and
// description of the shared photo, and new albums.
#include "ui_qzone_dlg.h"
#include "untabbed_share_page.h"

class CQzoneDlg : public CUntabbedSharePage, public Ui::CQzoneDlg {
  Q_OBJECT

 public:
  CQzoneDlg(QWidget* parent, CShareView* shareView);
  ~CQzoneDlg() override;

  void getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                       QString& tags, QString& isPublic, QString& isFamily, QString& isFriend) const override;

 public slots:
  void sharePhoto();
  // Asks for the new album's name and has the window create it.
  void newAlbum();
  // The window's answer to a new album (it names no page: every answer is this page's).
  void addNewAlbumItem(int ok, QString albumId);

 private:
  QString newAlbumName;
};
