/*
 * Sets up a photo strip tile, keeping the full picture beside the reduced one it displays.
 */
#include "action_label.h"

#include <QPixmap>

const char* const ActionLabel::kNormalStyle =
    "background-color: rgb(0,0,0);border:3px solid gray;border-radius:8px;padding:2px 4px;";
// The border is as wide as in the normal style, so selecting a tile does not shift its picture.
const char* const ActionLabel::kSelectedStyle =
    "background-color: rgb(0,0,0);border:3px solid #587FF0;border-radius:8px;padding:2px 4px;";

ActionLabel::ActionLabel(QWidget* parent, CMainWindow*, const QPixmap& picture, const QString& suffix,
                         const QString& imageType)
    : QLabel(parent), m_suffix(suffix), m_imageType(imageType) {
  setMinimumSize(90, 80);
  setAlignment(Qt::AlignCenter);
  setStyleSheet(QLatin1String(kNormalStyle));
  setThumbnail(picture);
}

void ActionLabel::setThumbnail(const QPixmap& picture) {
  m_thumbnail = picture.toImage();
  // Fits the picture into 70 by 50 without distortion: 400 by 300 becomes 66 by 50. A null picture
  // clears the tile.
  setPixmap(picture.isNull() ? QPixmap() : picture.scaled(70, 50, Qt::KeepAspectRatio, Qt::FastTransformation));
  update();
}
