#pragma once
// Reading a batch job's XML description into the job's values; the tone-mapping method and every
// adjustment value go to the worker's engine objects as they are read.
#include "batch_algorithm_param.h"
#include "batch_job.h"

#include <QDomElement>

namespace Zal {

// Fills `job` from the description; elements it does not name keep their values. A text that is
// not XML, or has no element, changes nothing.
void parseBatchDescription(const QString& xml, SBatchJob& job, const SBatchEngine& engine);

// The value of one "param" element: its id, and its number or, for the curve, its points.
BatchAlgorithmParam readParam(const QDomElement& param);

}  // namespace Zal
