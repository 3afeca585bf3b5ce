// Floats in ascending order, as std::sort with operator< leaves them, by a radix sort.
#pragma once

#include <vector>

namespace Zal::hdr {

// The values in the order std::sort(begin, end) gives them. Values that compare equal have the same
// bits but for the two zeros, and NaN has no place in that order: a list with both zeros or with
// NaN is sorted by std::sort itself.
std::vector<float> sortedFloats(std::vector<float> values);

}  // namespace Zal::hdr
