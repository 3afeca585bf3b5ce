#pragma once
// Writing the finished picture.
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/save_algorithm.h"

namespace Zal::detail {

struct SaveParams {
  QString path;
  QString sourceFiles;  // joined by ';'
  int quality = SQT_Default;  // an ESaveQualityType
  bool tiff16 = false;
  static constexpr std::array<Field<SaveParams>, 2> fields{{
      {"QualityType", &SaveParams::quality},
      {"IsTif16", &SaveParams::tiff16},
  }};
};

class SaveObject : public ParameterObject<CAlgorithmSave, SaveParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(const QString&, setSaveImagePath, path)
  ZAL_SETTER(const QString&, setLoadFileName, sourceFiles)
  void setQualityType(ESaveQualityType quality) override {
    change("setQualityType", {int(quality)}, [=](SaveParams& p) { p.quality = quality; });
  }
  ZAL_SETTER(bool, setIsTif16, tiff16)

 protected:
  // Writes the picture that reaches the object, or for ".hdr" and ".exr" files the merged HDR
  // image, in the format of the file name's suffix.
  Status process(Job& job) override;
};

}  // namespace Zal::detail
