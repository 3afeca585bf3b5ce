#pragma once
// One tile of the photo strip: a source file of the document with its kind, its thumbnail and, once
// the thumbnail has come, the source size (dynamic properties src_path, src_width, src_height).
#include <QImage>
#include <QLabel>

class CMainWindow;

class ActionLabel : public QLabel {
  Q_OBJECT

 public:
  // The strip takes no user input, so the owning window is not needed by the tile itself.
  ActionLabel(QWidget* parent, CMainWindow* owner, const QPixmap& picture, const QString& suffix,
              const QString& imageType);

  // Keeps the picture unscaled and shows it within the tile.
  void setThumbnail(const QPixmap& picture);
  QImage thumbnailImage() const { return m_thumbnail; }
  const QString& suffix() const { return m_suffix; }
  const QString& imageType() const { return m_imageType; }

  static const char* const kNormalStyle;
  static const char* const kSelectedStyle;

 private:
  QImage m_thumbnail;
  QString m_suffix;
  QString m_imageType;
};
