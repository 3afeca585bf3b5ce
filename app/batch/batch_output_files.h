#pragma once
// Writing a batch job's results into its output folder.
#include "batch_job.h"
#include "batch_objects.h"

namespace Zal {

// The 8-bit picture of the output entity as output folder + "/" + `fileName`, in the format of the
// name's ending (".jpg", ".jpeg", ".bmp", ".png", ".tif" or "tiff", case-sensitive), with the
// colour space's profile (none for BMP), the metadata of the second source of the ';'-joined
// `sources` (or of the only one) and 300 dpi. Without overwriting an existing file stays. True
// when the file was written; otherwise `failure`, when given, says why.
bool saveImageFile(const SBatchEngine& engine, const SBatchJob& job, const QString& fileName, const QString& sources,
                   QString* failure = nullptr);

// The merged HDR image as output folder + "/" + `fileName`, through the engine's save object.
bool saveHdrFile(const SBatchEngine& engine, const SBatchJob& job, const QString& fileName);

}  // namespace Zal
