#pragma once
// The small frameless dialog in which the user names a new photo album (at most 30 characters).
#include <QDialog>

#include "modal_seam.h"
#include "ui_new_album_dialog.h"

class CNewAlbumDialog : public QDialog, public Ui::newAlbumDialog, public tarnwick::AnswerableDialog {
  Q_OBJECT

 public:
  explicit CNewAlbumDialog(QWidget* parent);
  ~CNewAlbumDialog() override;

  QString albumName() const;

  // Runs the dialog modally, or lets the test hook answer it.
  int exec() override;
  QAbstractButton* answerButton(tarnwick::DialogAnswer answer) const override;

 public slots:
  void textChangedDealing();
};
