#pragma once
// One adjustment value of a batch description and how it reaches the worker's engine objects.
#include "batch_objects.h"

#include <QPoint>
#include <QVector>

namespace Zal {

struct BatchAlgorithmParam {
  int algorithm = 0;        // an EPipelineId
  int value = 0;            // not used for the curve
  QVector<QPoint> points;   // the curve's points, for EPA_CURVE only
};

// Hands the value to the object of its id between setEnabled(false) and setEnabled(true). Ids
// below -1 log a misuse, ids without an object of their own are ignored, and a missing object or
// one of another class is logged as an error naming the object.
void setAlgorithmParam(const BatchAlgorithmParam& param, const SBatchEngine& engine);

}  // namespace Zal
