#pragma once
// Regions, rotation and the end of the edit graph.
#include "zal/base_object.h"

#include <QVector4D>

namespace Zal {

// Cuts a region out of its input.
class ZAL_API CROIMaker : public CBaseObject {
 public:
  // The region: left, top, width, height.
  virtual void setROI(const QVector4D& region) = 0;
  // Whether the region applies; without it the whole input passes.
  virtual void needSetRoI(bool need) = 0;

 protected:
  ~CROIMaker() override;
};

class ZAL_API CRotate : public CBaseObject {
 public:
  // Degrees counter-clockwise, as the view turns the picture: 0, 90, 180 or 270 (one clockwise
  // turn is 270).
  virtual void setValue(int degrees) = 0;

 protected:
  ~CRotate() override;
};

class ZAL_API CAlgorithmGlobalEnd : public CBaseObject {
 public:
  // The view transform: the visible frame (left, top, width, height) in the rotated picture.
  virtual void createTransformParam(int x, int y, int width, int height) = 0;
  virtual void setIsSavethread(bool forSave) = 0;

 protected:
  ~CAlgorithmGlobalEnd() override;
};

}  // namespace Zal
