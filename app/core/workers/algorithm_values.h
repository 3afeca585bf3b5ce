#pragma once
// The adjustment values of one picture, indexed by EPipelineId; the tone curve travels beside them.
#include <array>

namespace Zal {

inline constexpr int kAlgorithmValueCount = 43;
using AlgorithmValues = std::array<int, kAlgorithmValueCount>;

}  // namespace Zal
