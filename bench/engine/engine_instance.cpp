#include "engine_instance.h"

#include "support/test_images.h"

#include <string>

namespace tarnwick::bench {

Instance instance(const char* config) {
  Instance base(Zal_CreateBase(QString::fromStdString(tarnwick::testing::programPath(config)), {}, {}));
  base->getLog()->enableDefaultOutput(false);
  if (base->getObjectManager()->loadProject(base->getConfigValue("Project", "PipelineFile", {}).toString(), 0) != 1)
    throw std::runtime_error(std::string("cannot load the project of ") + config);
  return base;
}

}  // namespace tarnwick::bench
