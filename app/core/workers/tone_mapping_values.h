#pragma once
// The tone-mapping method and strengths, as the engine client holds them (EPipelineId 0 to 7) and
// as the tone-mapping and save workers hand them to the engine.
#include <zal/zal.h>

#include <array>
#include <span>

namespace Zal {

// The method, the five strengths; entries 6 and 7 are carried along and not read.
using ToneMappingValues = std::array<int, 8>;

// Sets the method and the five strengths from `values` (indexed by EPipelineId, at least 6
// entries) in the order the engine takes them: balancer, enhancer and compressor strength, then
// balancer local lighting and enhancer fill light.
void setToneMappingValues(CAlgorithmToneMapping& toneMapping, std::span<const int> values);

}  // namespace Zal
