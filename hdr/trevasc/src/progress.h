// Progress reports of the exports: the percentage followed by 0, 0, 0.0, 0.0, 0.0.
#pragma once

#include "trevasc/trevasc.h"

#include <algorithm>

namespace trevasc {

inline void reportProgress(LdrProgressFn progress, int percent) {
  if (progress) progress(percent, 0, 0, 0.0f, 0.0f, 0.0f);
}

// The pixel count between two reports when a pass over n pixels reports `parts` times. At least 1,
// so that images with fewer than `parts` pixels report once per pixel instead of dividing by zero.
inline int progressStep(int n, int parts) { return std::max(1, n / parts); }

// Runs body(begin, end) over the pixel indexes [0, n) in runs of `step`, reporting
// begin / step + offset before each run: the same reports as testing every index for a
// multiple of `step`, without a division per pixel.
template <class Body>
void forEachProgressRun(int n, int step, int offset, LdrProgressFn progress, Body&& body) {
  int run = 0;
  for (long long begin = 0; begin < n; begin += step, ++run) {
    reportProgress(progress, run + offset);
    body(int(begin), int(std::min<long long>(n, begin + step)));
  }
}

}  // namespace trevasc
