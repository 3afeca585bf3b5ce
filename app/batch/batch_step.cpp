/*
 * Maps pipeline stages to batch steps, and an item's step to the percentage of the whole job.
 */
#include "batch_step.h"

#include "pipeline_command.h"

namespace Zal {

int batchStepOfStage(int stageCode) {
  switch (stageCode) {
    case EPS_LOADING_IMAGE: return BS_Read;
    case EPS_ALIGNING: return BS_Align;
    case EPS_DEGHOSTING: return BS_Merge;
    case EPS_TONE_MAPPING:
    case EPS_TONE_MAPPING_VALUE: return BS_ToneMap;
    case EPS_SAVING_IMAGE: return BS_Save;
    default: return -1;
  }
}

int batchStepPercent(int index, int count, int step) {
  if (count <= 0) return 0;
  // Multiplied before the division, which truncates: index 1 of 2 at step 0 gives 50.
  return (index * kBatchStepCount + step) * 100 / (count * kBatchStepCount);
}

}  // namespace Zal
