#pragma once
// Reads photographs into the project's image entities.
#include "zal/base_object.h"

namespace Zal {

class ZAL_API CImageImporter : public CBaseObject {
 public:
  // The photographs to read, joined by ';'.
  virtual void setSourceImagePath(const QString& paths) = 0;
  // The size of a reduced image (previews and thumbnails).
  virtual void setTargetWidth(int width) = 0;
  virtual void setTargetHeight(int height) = 0;
  virtual void setAdjustTargetSize(bool adjust) = 0;
  // Read the preview embedded in a photograph instead of the photograph itself.
  virtual void setReadPreview(bool preview) = 0;
  virtual void setAlignment(bool align) = 0;
  virtual void setColorSpace(int colorSpace) = 0;
  virtual void setIntent(int intent) = 0;
  virtual void setSkip(int skip) = 0;
  // The size of the view that shows the result.
  virtual void setScreenWidth(int width) = 0;
  virtual void setScreenHeight(int height) = 0;
  virtual void setLoadFullTag(bool loadFull) = 0;
  // The full size of the photographs read by the last run.
  virtual int getSourceWidth() const = 0;
  virtual int getSourceHeight() const = 0;
  // Ends the run under way early (it then reports a negative code); may be called from any
  // thread. A cancel that arrives between runs ends the next run.
  virtual void cancelImporter() = 0;

 protected:
  ~CImageImporter() override;
};

}  // namespace Zal
