/*
 * Lets GoogleTest print an engine request as readable text when a comparison fails.
 */
#pragma once
// Readable test failures for the panel's engine requests.
#include "engine_requests.h"

#include <ostream>

namespace tarnwick::adjust {

inline void PrintTo(const SEngineRequest& r, std::ostream* os) {
  // Indexed by r.kind, so the order must follow the kind's numeric values, 0 to 5.
  static const char* const kinds[] = {"value", "enable", "run", "points", "values", "parameter set"};
  *os << kinds[r.kind] << "(" << r.pid << ", " << r.value << ", id " << r.requestId << (r.coalesce ? ", coalesce" : "")
      << (r.quiet ? ", quiet" : "") << ", " << r.points.size() << " points, " << r.values.size() << " values)";
}

}  // namespace tarnwick::adjust
