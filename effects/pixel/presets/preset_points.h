#pragma once
// Writing a preset as its three point lists (red, green, blue) in the order of their points.
#include "pixel/presets/curve_set.h"

#include <initializer_list>

namespace faldrex::presets {

using Points = std::initializer_list<ToneCurvePoint>;

inline CurveSet curveSet(Points red, Points green, Points blue) {
  CurveSet set;
  set[0].assign(red);
  set[1].assign(green);
  set[2].assign(blue);
  return set;
}

inline void appendPoints(CurvePoints& list, Points points) { list.insert(list.end(), points); }

}  // namespace faldrex::presets
