/*
 * Builds the dialog around a text field whose every change goes through the length limit, and
 * hands its modal run to execModal, which can ask answerButton for the button that stands for an
 * answer.
 */
#include "new_album_dialog.h"

#include <QPixmap>

#include "frameless_drag.h"
#include "text_field_limit.h"

namespace {
constexpr int kNameLimit = 30;
}

CNewAlbumDialog::CNewAlbumDialog(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  tarnwick::shapeToPicture(*this, QPixmap(QStringLiteral(":/res/tarnwick/Images/ShareView/pic/beijing.png")));
  // Must follow setupUi, which creates nameStr.
  connect(nameStr, &QTextEdit::textChanged, this, &CNewAlbumDialog::textChangedDealing);
  okButton->setDefault(true);
}

CNewAlbumDialog::~CNewAlbumDialog() = default;

// The text comes back as typed, untrimmed and possibly empty, so the caller has to check it.
QString CNewAlbumDialog::albumName() const { return nameStr->toPlainText(); }

int CNewAlbumDialog::exec() { return tarnwick::execModal(*this, *this); }

QAbstractButton* CNewAlbumDialog::answerButton(tarnwick::DialogAnswer answer) const {
  switch (answer) {
    case tarnwick::DialogAnswer::Ok:
    case tarnwick::DialogAnswer::Yes:
      return okButton;
    case tarnwick::DialogAnswer::Cancel:
    case tarnwick::DialogAnswer::No:
      return cancelButton;
    // Escape has no button of its own; the caller gets null.
    case tarnwick::DialogAnswer::Escape:
      break;
  }
  return nullptr;
}

void CNewAlbumDialog::textChangedDealing() { tarnwick::share::keepWithinLimit(*nameStr, kNameLimit); }
