/*
 * Hands a tone-mapping method and its strengths to the engine object, one setter per entry; the
 * span's index operator checks no bounds, so the caller guarantees the length.
 */
#include "tone_mapping_values.h"

#include "pipeline_command.h"

namespace Zal {

void setToneMappingValues(CAlgorithmToneMapping& toneMapping, std::span<const int> values) {
  toneMapping.setTMOType(EToneMappingType(values[EPA_TONEMAPPING]));
  toneMapping.setLTBStrengthValue(values[EPA_LTB_STRENGTH]);
  toneMapping.setLTEStrengthValue(values[EPA_LTE_STRENGTH]);
  toneMapping.setFTCStrengthValue(values[EPA_FTC_STRENGTH]);
  toneMapping.setLTBLocalLightingValue(values[EPA_LTB_LOCAL_LIGHTING]);
  toneMapping.setLTEFillLightValue(values[EPA_LTE_FILL_LIGHT]);
}

}  // namespace Zal
