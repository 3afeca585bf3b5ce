/*
 * The base is owned from its creation, so the throw on a project load that returns anything but 1
 * also releases it.
 */
#include "engine_instance.h"

#include <string>

namespace tarnwick::bench {

Instance instance(const char* config) {
  Instance base(Zal_CreateBase(QString(TARNWICK_PROGRAM_DIR "/") + config, {}, {}));
  base->getLog()->enableDefaultOutput(false);
  if (base->getObjectManager()->loadProject(base->getConfigValue("Project", "PipelineFile", {}).toString(), 0) != 1)
    throw std::runtime_error(std::string("cannot load the project of ") + config);
  return base;
}

}  // namespace tarnwick::bench
