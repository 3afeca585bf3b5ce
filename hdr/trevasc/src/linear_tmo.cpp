/*
 * Passes the codes through undecoded, one run of indexes at a time across all three planes, so
 * nothing is rounded.
 */
#include "linear_tmo.h"

#include "progress.h"

#include <algorithm>

namespace trevasc {

void linearTmo(const HdrPlanes& planes, LdrProgressFn progress) {
  forEachProgressRun(planes.n, progressStep(planes.n, 100), 0, progress, [&](int begin, int end) {
    for (int c = 0; c < 3; ++c) std::copy(planes.in[c] + begin, planes.in[c] + end, planes.out[c] + begin);
  });
}

}  // namespace trevasc
