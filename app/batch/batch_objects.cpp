/*
 * Fills a table of engine objects by name once, so that a job can reach them by index, and passes
 * messages to the instance's log when it has one.
 */
#include "batch_objects.h"

#include "pipeline_command.h"

#include <initializer_list>

namespace Zal {

BatchObjects lookUpBatchObjects(const CObjectManager* manager) {
  BatchObjects objects{};
  if (!manager) return objects;
  const struct {
    std::initializer_list<int> entries;
    const char* name;
  } table[] = {
      {{EPA_TONEMAPPING, EPA_LTB_STRENGTH, EPA_LTB_LOCAL_LIGHTING, EPA_LTE_STRENGTH, EPA_LTE_FILL_LIGHT,
        EPA_FTC_STRENGTH},
       "AlgorithmToneMapping"},
      {{EPA_BRIGHTNESS}, "AlgorithmGlobal_Brightness#0"},
      {{EPA_CONTRAST}, "AlgorithmGlobal_Contrast#0"},
      {{EPA_SATURATION}, "AlgorithmGlobal_Saturation#0"},
      {{EPA_WHITE_POINT, EPA_BLACK_POINT}, "AlgorithmGlobal_WhiteBlackPoint#0"},
      {{EPA_TEMP, EPA_TINT}, "AlgorithmColor#0"},
      {{EPA_NOISE_STRENGTH}, "Algorithm_Noise#0"},
      {{kOutputEntityEntry}, "OutputImageEntity"},
      {{kImporterEntry}, "ImageImporter#0"},
  };
  // Ids that belong to one object share a single lookup: EPA_TEMP and EPA_TINT both get
  // "AlgorithmColor#0". The array index is unchecked, so a new entry has to stay below
  // kBatchObjectCount.
  for (const auto& row : table) {
    CBaseObject* object = manager->getObject(QString::fromLatin1(row.name), 0);
    for (const int entry : row.entries) objects[entry] = object;
  }
  return objects;
}

void SBatchEngine::logMessage(const QString& message, int level) const {
  if (log) log->logMessage(message, level, 0, QString());
}

}  // namespace Zal
