#pragma once
// One tile of the effect grid: a square picture of one effect on the current photo, the effect's
// name under it, and a frame that shows whether it is the effect being previewed. It knows nothing
// of the engine; the grid gives it its id, name and picture.
#include <QImage>
#include <QLabel>

class CEffectThumnail : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kSide = 84;         // the square picture
  static constexpr int kHeight = 98;       // picture and caption
  static constexpr int kCaptionLines = 16; // the caption's box under the picture
  static constexpr int kTooltipStrip = 12; // the part of it that shows the whole name

  explicit CEffectThumnail(QWidget* parent);

  void setImage(QImage picture);
  void setChecked(bool checked);
  // The caption and tooltip; shown with the next picture.
  void setName(QString name) { m_name = std::move(name); }
  void setId(int id) { m_id = id; }
  int getId() const { return m_id; }

  const QImage& image() const { return m_picture; }
  const QString& name() const { return m_name; }
  bool isChecked() const { return m_checked; }

  // The centred square of a picture that the tile shows (halves truncated).
  static QRect squareSource(QSize picture);
  // The caption: names of more than 13 characters are cut to 10 and "...".
  static QString caption(const QString& name);
  // Whether a point of the tile lies in the strip under the picture that shows the whole name.
  static bool inTooltipStrip(QPoint point);

 signals:
  // A plain left click.
  void pressClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_picture;
  const QImage m_frame;
  const QImage m_checkedFrame;
  QString m_name;
  bool m_checked = false;
  int m_id = -1;
};
