#pragma once
// Merging exposures and tone mapping.
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/hdr_algorithms.h"

namespace Zal::detail {

struct MergeParams {
  bool align = false;
  bool antiGhost = false;
  bool saveHdr = false;
  static constexpr std::array<Field<MergeParams>, 3> fields{{
      {"Alignment", &MergeParams::align},
      {"AntiGhost", &MergeParams::antiGhost},
      {"IsSaveHDR", &MergeParams::saveHdr},
  }};
};

class MergeObject : public ParameterObject<CAlgorithmMerge, MergeParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(bool, setAlignment, align)
  ZAL_SETTER(bool, setAntiGhost, antiGhost)
  ZAL_SETTER(bool, setIsSaveHDR, saveHdr)

 protected:
  // Merges the exposures of the first input into a floating-point HDR image in the first output.
  // A single 8- or 16-bit picture is handed on as it is (with IsSaveHDR followed by its linear
  // HDR image, for saving as radiance); a single HDR image is the merge result itself. A merge
  // result already in the output is kept: the importer empties it whenever it reads new sources.
  Status process(Job& job) override;
};

struct ToneMappingParams {
  bool resizeMerge = false;
  bool resizeNone = false;
  int type = TMO_None;  // an EToneMappingType
  int ltbStrength = 0;
  int ltbLocalLighting = 0;
  int lteStrength = 0;
  int lteFillLight = 0;
  int ftcStrength = 0;
  QString sourceFiles;  // joined by ';'
  static constexpr std::array<Field<ToneMappingParams>, 8> fields{{
      {"ResizeMerge", &ToneMappingParams::resizeMerge},
      {"ResizeNone", &ToneMappingParams::resizeNone},
      {"TMOType", &ToneMappingParams::type},
      {"LTBStrengthValue", &ToneMappingParams::ltbStrength},
      {"LTBLocalLightingValue", &ToneMappingParams::ltbLocalLighting},
      {"LTEStrengthValue", &ToneMappingParams::lteStrength},
      {"LTEFillLightValue", &ToneMappingParams::lteFillLight},
      {"FTCStrengthValue", &ToneMappingParams::ftcStrength},
  }};
};

class ToneMappingObject : public ParameterObject<CAlgorithmToneMapping, ToneMappingParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(bool, setResizeMerge, resizeMerge)
  ZAL_SETTER(bool, setResizeNone, resizeNone)
  void setTMOType(EToneMappingType type) override {
    change("setTMOType", {int(type)}, [=](ToneMappingParams& p) { p.type = type; });
  }
  ZAL_SETTER(int, setLTBStrengthValue, ltbStrength)
  ZAL_SETTER(int, setLTBLocalLightingValue, ltbLocalLighting)
  ZAL_SETTER(int, setLTEStrengthValue, lteStrength)
  ZAL_SETTER(int, setLTEFillLightValue, lteFillLight)
  ZAL_SETTER(int, setFTCStrengthValue, ftcStrength)
  ZAL_SETTER(const QString&, setSourceFileName, sourceFiles)

 protected:
  // Tone-maps the first image of the first input, when it is an HDR image, into an 8-bit picture
  // at its own size; an 8- or 16-bit picture (a single source) is handed on in 8 bits. The size
  // is chosen by the caller through the merge result it shares (the full one or its reduced
  // twin), so ResizeMerge and ResizeNone are kept and change nothing.
  Status process(Job& job) override;
};

}  // namespace Zal::detail
