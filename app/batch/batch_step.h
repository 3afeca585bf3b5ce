#pragma once
// The steps of one batch item in the order they run. The worker announces each as it begins, so
// that the batch window's bar moves within an item and not only between items.
namespace Zal {

enum EBatchStep : int { BS_Read, BS_Align, BS_Merge, BS_ToneMap, BS_Save };
inline constexpr int kBatchStepCount = 5;

// The step that an engine stage message of the worker's instance begins, or -1 for any other
// stage. Ghost reduction is the first part of the merge.
int batchStepOfStage(int stageCode);

// The job's percentage once `step` of item `index` of `count` has begun: the items before it and
// the steps of this item before `step`.
int batchStepPercent(int index, int count, int step);

}  // namespace Zal
