#pragma once
// The effect dialog's canvas: the current preview on a dark ground, centred, at the scale the
// dialog's zoom controls set, and a small turning wait picture while a preview is on its way.
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>

class CEffectWidget;
class QTimer;

class CEffectView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 528;
  static constexpr int kHeight = 348;
  static constexpr int kFrameMs = 80;
  static constexpr int kFrames = 8;

  // `dialog` is told the scale of every fit.
  explicit CEffectView(CEffectWidget* dialog);

  // Ends the busy state and shows the image; with `fit` it is centred and fitted first, otherwise
  // it keeps the centre and scale the user chose.
  void setImage(QImage image, bool fit);
  // Centres and fits the image and shows the fit's scale on the dialog's zoom slider.
  void fitToWindow();
  // The scale about the unmoved centre.
  void setScale(double scale);
  void setBusy(bool on);
  // The scale at which the image fits the canvas; an image that fits is never enlarged.
  double fitScale() const { return fitScale(size(), m_image.size()); }
  // Centres the image at its fit scale without telling the dialog.
  void centerImage();

  static double fitScale(QSize canvas, QSize image);
  // The canvas point the image's centre is drawn on (integer halves).
  static QPointF centreOf(QSize canvas, QSize image);

  const QImage& image() const { return m_image; }
  double scale() const { return m_scale; }
  QPointF centre() const { return m_centre; }
  bool isBusy() const;
  int frame() const { return m_frame; }

 public slots:
  // The next wait picture.
  void onRotation();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The canvas as painted without the wait picture, made once per picture, scale and centre: the
  // preview is a full-size picture, and scaling it on every frame of the wait animation would cost
  // the GUI thread more than a frame's time.
  const QImage& canvas();

  CEffectWidget* m_dialog;
  QImage m_image;
  QImage m_canvas;
  double m_scale = 1.0;
  QPointF m_centre;
  int m_frame = 0;
  QTimer* m_frameTimer;
  std::array<QImage, kFrames> m_busyPictures;
};
