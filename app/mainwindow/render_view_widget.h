#pragma once
// The canvas in the middle of the main window. It never holds the full-resolution picture: for
// every zoom, pan and rotation it works out the visible part of the working image and the view
// pixels it covers, asks the engine client for exactly that, and draws the answer the owner hands
// back. It also draws the progress overlay, keeps the crop state, pans, zooms with the wheel,
// picks colours and takes dropped files.
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>

class IRenderViewHost;
class QCursor;
class QPainter;
class QTimer;

namespace Ui {
class RenderViewWidget;
}

class CRenderViewWidget : public QWidget {
  Q_OBJECT

 public:
  CRenderViewWidget(QWidget* parent, IRenderViewHost* mainWindow);
  ~CRenderViewWidget() override;

  // Owner calls: image size, zoom, rotation and the previews it hands over.
  void setImageInfo(int width, int height, double scale);
  double calcFitZoom();
  // Zooms and asks for the preview of the visible region. A caller that waits for this answer in
  // its busy state asks without coalescing, so that no later request can take its place.
  void setZoom(double zoom, int requestId, bool coalesce = true);
  void zoomToFit();
  void setRotation(int angle);
  void refreshPreview(int requestId);
  void setPreviewScale(double scale);
  void setResultImage(QImage image, bool compose);
  void centerImage();
  void setImageOrigin(int x, int y);
  void setPreviewImage(QImage image);
  void clearImage(bool hasImage);
  // `tile` is a photo-strip tile; its properties src_width and src_height give the source size.
  void showTileImage(QWidget* tile, QImage thumbnail);
  void clearSelectedTile();

  // The progress overlay.
  void startWait();
  void stopWait();
  void startSaveWait();
  void stopSaveWait();
  // The overlay's line for a stage and the text of its progress message; empty: no panel.
  QString stageLine(int stage, const QString& text) const;

  // The crop state: CutResult in, CutValue out and back, CutRect for saves.
  void applyCutResult(const QVector<double>& cutResult);
  void restoreCutValue(const QVector<double>& cut);
  void getCutRect(QVector<double>& out) const;
  void resetCut();

  void endColorPicker();

  // Read-only views of the state for the owner's compare view and for tests.
  double zoom() const { return m_zoom; }
  double fitZoom() const { return m_fitZoom; }
  QSize imageSize() const { return {m_imageWidth, m_imageHeight}; }
  QRectF region() const { return m_region; }
  QRectF requestRegion() const { return m_requestRegion; }
  QSizeF displaySize() const { return {m_displayWidth, m_displayHeight}; }
  QSizeF requestSize() const { return {m_requestWidth, m_requestHeight}; }
  bool isPannable() const { return m_pannable; }
  QPoint panOffset() const { return m_panOffset; }
  QPoint imageOrigin() const { return m_imageOrigin; }
  QImage resultImage() const { return m_resultImage; }
  int stage() const { return m_stage; }
  int waitFrame() const { return m_waitFrame; }
  // Where the wait panel and its icon are drawn, and the line beside them, for the running
  // animation; an empty line when no animation runs or the stage shows none.
  struct SOverlay {
    QPoint panel;
    QPoint icon;
    QString line;
  };
  SOverlay overlay() const;
  // The place of a composed preview's own pixels inside `m_resultImage`.
  QRect pickArea() const { return m_pickArea; }

  // Written by the owner: rotation (0 on every open, reload or merge), the before/after switch,
  // and the panel's picker flag.
  int m_rotation = 0;
  bool m_bPanned = false;
  bool m_bPickerMode = false;

  // Accepted upper-case suffixes of dropped files.
  static const QStringList kLdrSuffixes;
  static const QStringList kRawSuffixes;
  static const QStringList kHdrSuffixes;

 signals:
  void transMsg(int temperature, int tint);
  void updateCutValue(QVector<double> cut);
  void colorOfPoint(QRgb colour);
  void mouseStyleChange();
  void dropData(QStringList paths);

 public slots:
  void onWaitInfo(int requestId, int stage, const QString& text);
  void onChangeWaitIcon();
  void onSaveWaitIcon();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Geometry.
  void applyZoom(double zoom);
  QRectF mapRectToDisplay(const QRectF& r) const;
  QImage composeResultImage(const QImage& image);
  void rotateCache();
  bool scaleTileImage();
  bool turnedSideways() const { return m_rotation == 90 || m_rotation == 270; }
  // Posts the preview request of `m_requestRegion` at the request size.
  void requestPreview(int requestId, bool coalesce, double zoom);
  // Where `m_resultImage` is drawn in the normal look.
  QPoint resultPosition() const;
  void paintPannedBackdrop(QPainter& painter);
  void paintOverlay(QPainter& painter);
  // The panel picture of the running animation; null when none runs.
  const QImage* overlayPanel() const;
  bool animating() const;

  // Panning.
  void movePan(int dx, int dy);
  bool isPanBlockedX(int dx) const;
  bool isPanBlockedY(int dy) const;
  void updateRegionFromPan();
  void clipRequestRegion();
  // Request extent along the screen's horizontal or vertical axis.
  double& requestExtentOnScreen(bool horizontal);
  double requestExtentOnScreen(bool horizontal) const;
  void pick(const QPoint& position);

  Ui::RenderViewWidget* ui;
  IRenderViewHost* m_mainWindow;

  int m_imageWidth = 0;
  int m_imageHeight = 0;
  QSize m_viewSize;
  double m_scale = 1.0;
  double m_zoom = 1.0;
  double m_fitZoom = 1.0;
  QRectF m_region;
  QRectF m_requestRegion;
  double m_displayWidth = 0;
  double m_displayHeight = 0;
  double m_requestWidth = 0;
  double m_requestHeight = 0;
  bool m_pannable = false;
  QPoint m_panOffset;
  QPoint m_imageOrigin;
  QImage m_resultImage;
  QImage m_lastImage;
  QImage m_smallPreview;
  QImage m_rotatedPreview;
  QImage m_showLeftImage;
  bool m_hasImage = false;
  bool m_firstResize = true;
  QPointer<QWidget> m_selectedTile;

  // Progress overlay.
  QTimer* m_waitTimer;
  QTimer* m_saveWaitTimer;
  int m_waitFrame = 0;
  std::array<QImage, 8> m_waitFrames;
  QImage m_progressBackground;
  QImage m_progressBackground2;
  int m_stage = -1;
  QString m_stageText;

  // Crop state.
  QRectF m_cutRect;
  bool m_bCutApplied = false;
  double m_cutAspect = 0;

  // Pointer.
  bool m_bMousePressed = false;
  QPoint m_lastMousePos;
  QPoint m_panDelta;
  bool m_bPickerCursor = false;
  std::unique_ptr<QCursor> m_pickerCursor;
  QRect m_pickArea;
};
