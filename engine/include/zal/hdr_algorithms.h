#pragma once
// Merging exposures into an HDR image, tone mapping it, and enhancing the result.
#include "zal/base_object.h"

namespace Zal {

enum EToneMappingType : int { TMO_None = 0, TMO_Balancer = 1, TMO_Enhancer = 2, TMO_Compressor = 3 };

class ZAL_API CAlgorithmMerge : public CBaseObject {
 public:
  virtual void setAlignment(bool align) = 0;
  virtual void setAntiGhost(bool antiGhost) = 0;
  // Keep the merged HDR image itself for saving, rather than the tone-mapped picture.
  virtual void setIsSaveHDR(bool saveHdr) = 0;

 protected:
  ~CAlgorithmMerge() override;
};

class ZAL_API CAlgorithmToneMapping : public CBaseObject {
 public:
  virtual void setResizeMerge(bool resize) = 0;
  virtual void setResizeNone(bool none) = 0;
  virtual void setTMOType(EToneMappingType type) = 0;
  virtual void setLTBStrengthValue(int value) = 0;
  virtual void setLTBLocalLightingValue(int value) = 0;
  virtual void setLTEStrengthValue(int value) = 0;
  virtual void setLTEFillLightValue(int value) = 0;
  virtual void setFTCStrengthValue(int value) = 0;
  // The source photographs, joined by ';'.
  virtual void setSourceFileName(const QString& paths) = 0;

 protected:
  ~CAlgorithmToneMapping() override;
};

class ZAL_API CAlgorithmImageEnhance : public CBaseObject {
 public:
  virtual void setValue(int strength) = 0;

 protected:
  ~CAlgorithmImageEnhance() override;
};

}  // namespace Zal
