// XDll's choice of operator by the tables the caller set, with its trace lines.
#pragma once

#include "ormwell/ormwell.h"
#include "progress.h"

namespace ormwell {

void dispatchXDll(const XDllParams& params, const Progress& progress);

}  // namespace ormwell
