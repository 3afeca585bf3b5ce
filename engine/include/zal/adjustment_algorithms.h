#pragma once
// The adjustments of a tone-mapped picture.
#include "zal/base_object.h"

#include <QPolygon>

namespace Zal {

class ZAL_API CAlgorithmGlobalBrightness : public CBaseObject {
 public:
  virtual int getValue() const = 0;
  virtual void setValue(int value) = 0;

 protected:
  ~CAlgorithmGlobalBrightness() override;
};

class ZAL_API CAlgorithmGlobalContrast : public CBaseObject {
 public:
  virtual int getValue() const = 0;
  virtual void setValue(int value) = 0;

 protected:
  ~CAlgorithmGlobalContrast() override;
};

class ZAL_API CAlgorithmGlobalSaturation : public CBaseObject {
 public:
  virtual int getValue() const = 0;
  virtual void setValue(int value) = 0;

 protected:
  ~CAlgorithmGlobalSaturation() override;
};

class ZAL_API CAlgorithmExposure : public CBaseObject {
 public:
  virtual int getExposureValue() const = 0;
  virtual void setExposureValue(int value) = 0;

 protected:
  ~CAlgorithmExposure() override;
};

// Shadows (dark) and highlights (light).
class ZAL_API CAlgorithmLightDark : public CBaseObject {
 public:
  virtual int getLightValue() const = 0;
  virtual void setLightValue(int value) = 0;
  virtual int getDarkValue() const = 0;
  virtual void setDarkValue(int value) = 0;

 protected:
  ~CAlgorithmLightDark() override;
};

class ZAL_API CAlgorithmWhiteBlackPoint : public CBaseObject {
 public:
  virtual int getWhiteValue() const = 0;
  virtual void setWhiteValue(int value) = 0;
  virtual int getBlackValue() const = 0;
  virtual void setBlackValue(int value) = 0;

 protected:
  ~CAlgorithmWhiteBlackPoint() override;
};

// The tone curve: control points, the last one holding the curve editor's width and height.
class ZAL_API CAlgorithmCurve : public CBaseObject {
 public:
  virtual QPolygon getCurveValue() const = 0;
  virtual void setCurveValue(const QPolygon& points) = 0;

 protected:
  ~CAlgorithmCurve() override;
};

// Colour temperature and tint.
class ZAL_API CAlgorithmColor : public CBaseObject {
 public:
  virtual int getTempValue() const = 0;
  virtual void setTempValue(int value) = 0;
  virtual int getTintValue() const = 0;
  virtual void setTintValue(int value) = 0;

 protected:
  ~CAlgorithmColor() override;
};

// Measures the white balance of its input; the values are those found by the last run.
class ZAL_API CAlgorithmAutoWhiteBalance : public CBaseObject {
 public:
  virtual int getTempValue() const = 0;
  virtual int getTintValue() const = 0;

 protected:
  ~CAlgorithmAutoWhiteBalance() override;
};

class ZAL_API CAlgorithmSmoothAndSharp : public CBaseObject {
 public:
  virtual int getAmountValue() const = 0;
  virtual void setAmountValue(int value) = 0;
  virtual double getRadiusValue() const = 0;
  virtual void setRadiusValue(double value) = 0;
  virtual int getThresholdValue() const = 0;
  virtual void setThresholdValue(int value) = 0;
  // The size of the full, unreduced picture, against which the radius is measured.
  virtual void setOrgSize(int width, int height) = 0;

 protected:
  ~CAlgorithmSmoothAndSharp() override;
};

// Chromatic aberration of the red and blue channels.
class ZAL_API CAlgorithmAberration : public CBaseObject {
 public:
  virtual int getRedValue() const = 0;
  virtual void setRedValue(int value) = 0;
  virtual int getBlueValue() const = 0;
  virtual void setBlueValue(int value) = 0;

 protected:
  ~CAlgorithmAberration() override;
};

// Lens vignette.
class ZAL_API CAlgorithmLensCorrection : public CBaseObject {
 public:
  virtual int getAmountValue() const = 0;
  virtual void setAmountValue(int value) = 0;
  virtual int getMidpointValue() const = 0;
  virtual void setMidpointValue(int value) = 0;

 protected:
  ~CAlgorithmLensCorrection() override;
};

class ZAL_API CAlgorithmNoise : public CBaseObject {
 public:
  virtual void setValue(int strength) = 0;

 protected:
  ~CAlgorithmNoise() override;
};

}  // namespace Zal
