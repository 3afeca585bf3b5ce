#include "register_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void initTarnwickResources() { Q_INIT_RESOURCE(tarnwick_resources); }

namespace tarnwick {

void registerResources() { initTarnwickResources(); }

}  // namespace tarnwick
