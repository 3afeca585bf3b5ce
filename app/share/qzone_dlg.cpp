/*
 * Connects the page's buttons to the sharing window. Sharing goes to the base class, while
 * creating an album takes two steps: newAlbum sends the request and locks the controls, and
 * addNewAlbumItem later receives the answer and unlocks them. The name waits in newAlbumName
 * between the two, because the answer carries only the album's id.
 */
#include "qzone_dlg.h"

#include "new_album_dialog.h"
#include "share_view.h"

CQzoneDlg::CQzoneDlg(QWidget* parent, CShareView* shareView)
    : CUntabbedSharePage(parent, shareView, 3, "qzoneToken",
                         {"Loading web page...", "Updating album list...", "Uploading...",
                          "Uploaded success.", "Uploaded failed."}) {
  setupUi(this);
  setUpPage(*this, imageLabel, albumComboBox, {newAlbumBut, titleStr, descriptionStr, albumComboBox},
            {{titleStr, 30}, {descriptionStr, 200}});
  connect(shareBut, &QPushButton::clicked, this, &CQzoneDlg::sharePhoto);
  connect(newAlbumBut, &QPushButton::clicked, this, &CQzoneDlg::newAlbum);
  connect(shareView, &CShareView::newAlbumSuccess, this, &CQzoneDlg::addNewAlbumItem);
  showPrompt();
}

CQzoneDlg::~CQzoneDlg() = default;

// The base class fills in all the values first; the title is set afterwards so that this page's
// own field has the last word.
void CQzoneDlg::getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                                QString& tags, QString& isPublic, QString& isFamily,
                                QString& isFriend) const {
  CUntabbedSharePage::getUploadParams(description, albumId, albumName, title, tags, isPublic, isFamily,
                                      isFriend);
  title = titleStr->toPlainText();
}

void CQzoneDlg::sharePhoto() { share(); }

void CQzoneDlg::newAlbum() {
  CNewAlbumDialog dialog(nullptr);
  if (dialog.exec() != QDialog::Accepted) return;
  newAlbumName = dialog.albumName();
  if (newAlbumName.isEmpty()) {
    showStatus("Please specify album name!");
    return;
  }
  showStatus("Create Album...");
  // Both checks come before the controls are locked: a return after locking would leave the page
  // disabled, since no answer would arrive to unlock it.
  if (accessToken.isEmpty()) {
    showStatus("User not authorized!");
    return;
  }
  setControlsEnabled(false);
  shareView->createAlbum(accessToken, newAlbumName, QString());
}

void CQzoneDlg::addNewAlbumItem(int ok, QString albumId) {
  setControlsEnabled(true);
  // A reported success without an id counts as a failure, because the list entry needs the id as
  // its data.
  if (ok != 1 || albumId.isEmpty()) {
    showStatus("Failed to create new album!");
    return;
  }
  // The new album joins the list with its id, so that it can be chosen even where an album of
  // the same name stands there already.
  if (albumComboBox->findData(albumId) < 0) albumComboBox->addItem(newAlbumName, albumId);
  albumMap.insert(albumId, newAlbumName);
  showStatus("Album created successfully!");
}
