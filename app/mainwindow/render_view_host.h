#pragma once
// What the image view needs of the window that owns it: the zoom slider, the busy state and the
// adjustment panel's picker. The main window implements it.
class QSlider;

class IRenderViewHost {
 public:
  virtual ~IRenderViewHost() = default;

  // The zoom slider in percent (1 to 200); setting its value makes the owner zoom the view.
  virtual QSlider* zoomSlider() const = 0;
  // Shows a zoom on the slider without sending it back to the view.
  virtual void setZoomSliderValue(double zoom) = 0;
  virtual bool isProcessing() const = 0;
  // Enters the busy state (panel disabled, wait animation, processing on).
  virtual void setProcessing() = 0;
  // Whether the file type of the last Save or Save As was HDR.
  virtual bool isSavingHdr() const = 0;
  // Ends colour-picker mode on the adjustment panel (its picker button and flag).
  virtual void endPanelPicker() = 0;
};
