#pragma once
// The crop canvas: the picture to crop, fitted to the canvas and optionally zoomed and panned, with
// a crop rectangle that the user moves and resizes with the mouse, at a fixed ratio or freely. It
// takes sizes typed into its dialog, zooms in fixed steps, keeps the navigator informed of the
// visible part and reports sizes and limits to the dialog. Its cut button cuts the picture down
// to the crop; the cuts can be undone, redone and reset, each state rebuilt from the received
// picture. The geometry itself is in crop_geometry.h; the canvas holds the state and turns input
// into it.
#include "crop_geometry.h"
#include "cut_record.h"
#include "display_pyramid.h"
#include "ui_cut_view.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QStack>
#include <QWidget>

#include <vector>

class ICutViewHost;
class QPainter;

class CCutView : public QWidget, public Ui::cutView {
  Q_OBJECT

 public:
  // `host` is the dialog that holds the canvas (not owned); it may be null.
  CCutView(QWidget* parent, ICutViewHost* host);
  ~CCutView() override;

  // A new picture to crop, fitted and wholly selected, with no ratio. The two ints are not used:
  // the canvas shows the picture as it is.
  void setImage(const QImage& image, int, int);
  // A ratio (width / height) for the crop: 0 frees it; otherwise the crop becomes the largest of
  // that ratio (keep false), or takes it from its longer side (keep true).
  void setRatio(double ratio, bool keep);
  // The shown picture's width / height; 0 for an empty picture.
  double getImageRatio() const;
  // The smallest crop, in image pixels, at the current zoom.
  void getMinCutSize(int& w, int& h) const;
  // Holds the delta of a running drag to the smallest crop.
  void clampCutSize();
  // The size of the picture given to setImage.
  QSize getImageSize() const { return m_sourceImage.size(); }
  // The picture being cropped now.
  QImage getSourceImage() const { return m_image; }

  // The crop history: both stacks emptied, the current state kept.
  void clearHistory();
  // Whether a cut can be undone.
  bool hasHistory() const { return !m_undo.isEmpty(); }
  CutRecord getCutRecord() const { return m_current; }

  // Read-only views of the state, for the dialog and tests.
  double zoom() const { return m_zoom; }
  double fitZoom() const { return m_fitZoom; }
  int zoomIndex() const { return m_zoomIndex; }
  const std::vector<double>& zoomLevels() const { return m_zoomLevels; }
  QPoint pan() const { return m_pan; }
  double ratio() const { return m_ratio; }
  double angle() const { return m_angle; }
  // The crop and the area it may occupy, in base coordinates.
  QRectF cropRect() const { return m_crop; }
  QRectF limitRect() const { return m_limit; }
  // The handle being dragged and its delta (view pixels).
  tarnwick::crop::Handle dragMode() const { return m_mode; }
  QPointF dragDelta() const { return m_delta; }
  // The picture's view rectangle as last laid out.
  QRectF imageBounds() const { return m_bounds; }
  // The crop as drawn now (view coordinates): dragged by the delta, or undragged while a resize
  // would leave the limit.
  QRectF drawnCrop() const;

 signals:
  // The crop's size in image pixels while a drag runs.
  void sigCutSizeChange(int width, int height);
  // The largest crop in image pixels, and 50.
  void sigSetMaxSize(int maxWidth, int maxHeight, int);
  // The number of zoom steps above the fitted view.
  void sigInitZoomSlider(int steps);
  // +1 or -1 for each zoom step taken.
  void sigUpdateZoomSlider(int direction);
  // The navigator's thumbnail, and 0.
  void sigInitMinView(const QImage& thumbnail, int);
  // The visible part of the picture in thumbnail pixels.
  void sigUpdateMinView(const QRectF& visible);
  // A crop was made while the canvas was turned.
  void sigInitRotateSlider();
  // After every cut, undo, redo and reset: whether undo and redo are possible, whether reset is,
  // and that the dialog's size controls start again.
  void sigUpdateUndo(bool undo, bool redo);
  void sigUpdateReset(bool reset);
  void sigInitCutDlg();

 public slots:
  // A size typed into the dialog (image pixels); `lockToImage` keeps the picture's own ratio.
  void onCutWidthChange(int width, bool lockToImage);
  void onCutHeightChange(int height, bool lockToImage);
  void onZoomIn();
  void onZoomOut();
  // Turns the picture by `angle` degrees, back at the fitted view, and fits the crop inside it.
  void onRotate(int angle);
  // The navigator's drag: the vector (navigator pixels) by which to move the visible part.
  void onMinImgRectChanged(QPointF vector);
  // The navigator's wheel: zoom steps about a point of the navigator.
  void onMinviewWheelEvt(int steps, QPointF position);
  // Cuts the picture down to the crop (the cut button), and steps through the cuts.
  void onCut();
  void onUndo();
  void onRedo();
  void onReset();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows `image` fitted, with the interaction state reset; `smooth` filters the thumbnail.
  void reinitialise(const QImage& image, bool smooth);
  // The geometry that every paint and every input works from: the picture's view rectangle and
  // corners, the pan within its limits, the limit and crop of a new picture, a pending refit to a
  // turned picture, and the view copies of the crop and the limit.
  void layOut();
  // Moves the zoom one level in `direction` about the view point `about`, and repaints at once.
  void zoomStep(int direction, QPointF about);
  void zoomSteps(int steps, QPointF about);
  // Shows a picture that a cut, undo, redo or reset made, and tells the dialog the history's state.
  void showHistoryState(const QImage& image);
  // Makes the top state of `from` current, keeping the current one on `to`.
  void stepHistory(QStack<CutRecord>& from, QStack<CutRecord>& to);
  // The picture of a history state, cut from the received picture.
  QImage rebuild(const CutRecord& record) const;
  // Paints the veil over the picture outside `crop`.
  void paintVeil(QPainter& painter, const QRectF& crop) const;
  // The size label and the cut button at the crop's corners; the dialog's edits follow the size.
  void placeSizeControls(const QRectF& crop, int width, int height);
  void updateHoverCursor(QPointF pos);
  QTransform baseToView() const;

  ICutViewHost* m_host;
  QImage m_image;
  // Halvings of the picture, drawn at zooms below 1.
  DisplayPyramid m_pyramid;
  QImage m_sourceImage;
  double m_zoom = 1.0;
  double m_fitZoom = 1.0;
  double m_angle = 0;
  QPoint m_pan;
  QPoint m_lastPan;
  double m_k = 1.0;
  // The picture's view rectangle and its four corners, as last laid out.
  QRectF m_bounds;
  QPolygonF m_corners;
  // View copies of the crop and the limit, as last laid out.
  QRectF m_cropView;
  QRectF m_limitView;

  bool m_pressed = false;
  tarnwick::crop::Handle m_mode = tarnwick::crop::Handle::None;
  QPointF m_pressPoint;
  QPointF m_delta;
  bool m_limitInitialised = false;
  QRectF m_limit;
  QRectF m_crop;
  double m_ratio = 0;
  std::vector<double> m_zoomLevels;
  int m_zoomIndex = 0;
  bool m_refitPending = false;
  double m_thumbnailScale = 0;

  QStack<CutRecord> m_undo;
  QStack<CutRecord> m_redo;
  CutRecord m_current;
};
