#pragma once
// Reads photographs into the project's image entities.
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/image_importer.h"

namespace Zal::detail {

struct ImporterParams {
  QString sourcePaths;  // joined by ';'
  int targetWidth = 0;
  int targetHeight = 0;
  bool adjustTargetSize = false;
  bool readPreview = false;
  bool align = false;
  int colorSpace = 0;
  int intent = 0;
  int skip = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  bool loadFull = false;
  // Found by the last run.
  int sourceWidth = 0;
  int sourceHeight = 0;
  static constexpr std::array<Field<ImporterParams>, 11> fields{{
      {"TargetWidth", &ImporterParams::targetWidth},
      {"TargetHeight", &ImporterParams::targetHeight},
      {"AdjustTargetSize", &ImporterParams::adjustTargetSize},
      {"ReadPreview", &ImporterParams::readPreview},
      {"Alignment", &ImporterParams::align},
      {"ColorSpace", &ImporterParams::colorSpace},
      {"Intent", &ImporterParams::intent},
      {"Skip", &ImporterParams::skip},
      {"ScreenWidth", &ImporterParams::screenWidth},
      {"ScreenHeight", &ImporterParams::screenHeight},
      {"LoadFullTag", &ImporterParams::loadFull},
  }};
};

class ImageImporterObject : public ParameterObject<CImageImporter, ImporterParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(const QString&, setSourceImagePath, sourcePaths)
  ZAL_SETTER(int, setTargetWidth, targetWidth)
  ZAL_SETTER(int, setTargetHeight, targetHeight)
  ZAL_SETTER(bool, setAdjustTargetSize, adjustTargetSize)
  ZAL_SETTER(bool, setReadPreview, readPreview)
  ZAL_SETTER(bool, setAlignment, align)
  ZAL_SETTER(int, setColorSpace, colorSpace)
  ZAL_SETTER(int, setIntent, intent)
  ZAL_SETTER(int, setSkip, skip)
  ZAL_SETTER(int, setScreenWidth, screenWidth)
  ZAL_SETTER(int, setScreenHeight, screenHeight)
  ZAL_SETTER(bool, setLoadFullTag, loadFull)
  ZAL_GETTER(int, getSourceWidth, sourceWidth)
  ZAL_GETTER(int, getSourceHeight, sourceHeight)
  void cancelImporter() override;

 protected:
  // Reads the files into the first output entity (and a single HDR or EXR file into the second
  // one too); with a target size, reduced pictures within it.
  Status process(Job& job) override;
};

}  // namespace Zal::detail
