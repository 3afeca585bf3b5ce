#pragma once

namespace trevasc {

// The value above which about 1 % of a plane's samples lie, estimated from every 256th value with
// a histogram of 100001 bins between the sampled minimum and maximum. A flat sample gives its one
// value. Throws std::bad_alloc when the histogram cannot be allocated.
float upperPercentile(const float* v, int width, int height);

}  // namespace trevasc
