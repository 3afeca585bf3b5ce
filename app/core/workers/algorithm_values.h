#pragma once
// The adjustment values of one picture as the adjustment panel hands them over.
#include <array>

namespace Zal {

// Indexed by EPipelineId. Besides the panel's values the caller writes the rotation in degrees
// into entry 33, the applied effect into entry 41 and the effect's blend value into entry 8.
inline constexpr int kAlgorithmValueCount = 43;
using AlgorithmValues = std::array<int, kAlgorithmValueCount>;
// The entry that carries the picture's rotation (an id no adjustment uses).
inline constexpr int kRotationValue = 33;

}  // namespace Zal
