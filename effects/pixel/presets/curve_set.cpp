/*
 * Turns three point lists into channel tables in reverse order, replacing out only once all are
 * built.
 */
#include "pixel/presets/curve_set.h"

#include "pt/curve_builders.h"

namespace faldrex {

ChannelLuts& pxCurveSetToLuts(ChannelLuts& out, const CurveSet& set) {
  ChannelLuts built;
  built[0] = buildCurveTable(set[2]);
  built[1] = buildCurveTable(set[1]);
  built[2] = buildCurveTable(set[0]);
  out = std::move(built);
  return out;
}

}  // namespace faldrex
