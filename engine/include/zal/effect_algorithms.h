#pragma once
// Photo effects and the blend of the effect with the picture under it.
#include "zal/base_object.h"

namespace Zal {

class ZAL_API CAlgorithmGlobalEffect : public CBaseObject {
 public:
  virtual void setEffecttype(int type) = 0;
  // The effect: 0 to 148.
  virtual void setIndex(int index) = 0;

 protected:
  ~CAlgorithmGlobalEffect() override;
};

// 0 gives the full effect, 100 the picture without it.
class ZAL_API CAlgorithmImageBlend : public CBaseObject {
 public:
  virtual int getValue() const = 0;
  virtual void setValue(int value) = 0;

 protected:
  ~CAlgorithmImageBlend() override;
};

}  // namespace Zal
