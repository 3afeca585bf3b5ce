#pragma once
// Writing the finished picture to a file.
#include "zal/base_object.h"

namespace Zal {

enum ESaveQualityType : int { SQT_Default = -1, SQT_Normal = 0, SQT_Good = 1, SQT_Superb = 2 };

class ZAL_API CAlgorithmSave : public CBaseObject {
 public:
  virtual void setSaveImagePath(const QString& path) = 0;
  // The source photographs, joined by ';'.
  virtual void setLoadFileName(const QString& paths) = 0;
  virtual void setQualityType(ESaveQualityType quality) = 0;
  virtual void setIsTif16(bool sixteenBits) = 0;

 protected:
  ~CAlgorithmSave() override;
};

}  // namespace Zal
