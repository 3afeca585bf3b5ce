#pragma once
// A named list of images that algorithms read and write.
#include "zal/base_object.h"

#include <opencv2/core/types_c.h>

#include <QImage>
#include <QStringList>

namespace Zal {

// Every method may be called from any thread. A run replaces the images of an entity as a whole;
// it never writes into an image handed out before.
class ZAL_API CImageEntity : public CBaseObject {
 public:
  // Uses the images of `other` (which may belong to another engine instance) from now on, for
  // reading and writing; null ends the sharing and returns to the entity's own images.
  virtual void setShareImageEntity(CImageEntity* other) = 0;
  // Removes the images the entity uses now (its own, or the shared ones while sharing).
  virtual void clearImages() = 0;
  // The size an algorithm writing into the entity should produce.
  virtual void setWidth(int width) = 0;
  virtual void setHeight(int height) = 0;
  // The size of the first image; without images, the size set with setWidth and setHeight.
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int getImageCount() const = 0;
  // Bits per channel of the first image (8, 16, or 32 for floating point); 0 without images.
  virtual int getDepth() const = 0;
  // A copy of an image for display, which later runs leave intact; a null image when `index` is
  // out of range.
  virtual QImage getQImage(int index) const = 0;
  // The image itself (channels in blue, green, red order), or null when `index` is out of range.
  // The entity keeps it: it stays valid until the entity's images are next replaced or cleared.
  virtual IplImage* getImage(int index) const = 0;
  // Texts about the source photographs (camera, exposure, lens), at least three.
  virtual QStringList getExifInfo() const = 0;
  // The colour space the images are written in: 0 sRGB, 1 Adobe RGB, 2 ProPhoto RGB.
  virtual void setColorSpace(int colorSpace) = 0;

 protected:
  ~CImageEntity() override;
};

}  // namespace Zal
