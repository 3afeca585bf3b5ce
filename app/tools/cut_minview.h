#pragma once
// The crop dialog's navigator: a thumbnail of the picture the crop canvas shows, with the part
// visible in the canvas framed and the rest darkened. A press or a drag moves the visible part to
// the pointer; the wheel zooms the canvas. It holds no geometry beyond what the canvas sends.
#include "ui_cut_minview.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QWidget>

class CCutMinview : public QWidget, public Ui::cutMinview {
  Q_OBJECT

 public:
  explicit CCutMinview(QWidget* parent);

  // Where the thumbnail lies, centred in the navigator.
  QRect thumbnailRect() const;
  // The visible part in navigator pixels (whole numbers), and its centre (not rounded).
  QRectF frame() const { return m_frame; }
  QPointF frameCentre() const { return m_centre; }

 signals:
  // The vector from the pointer to the visible part's centre, by which the canvas moves it.
  void sigPositonChanged(QPointF vector);
  // Wheel notches and the pointer's place in the navigator.
  void sigWheelEvt(int steps, QPointF position);

 public slots:
  // The canvas's thumbnail; the int is not used.
  void initCutMinView(const QImage& thumbnail, int);
  // The canvas's visible part, in thumbnail pixels.
  void onUpdateMinView(const QRectF& visible);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void moveTo(QPointF position);

  QImage m_thumbnail;
  QRectF m_frame;
  QPointF m_centre;
  bool m_pressed = false;
};
