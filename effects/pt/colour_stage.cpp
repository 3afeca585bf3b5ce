/*
 * Evaluates chromaScale at compile time for every luma 0..32767, so colourStage divides only for
 * lumas outside that range.
 */
#include "pt/colour_stage.h"

#include <algorithm>

namespace faldrex::stage {

namespace {

constexpr std::array<std::int32_t, 32768> chromaQuotientTable() {
  std::array<std::int32_t, 32768> table{};
  for (int L = 0; L < 32768; ++L) table[std::size_t(L)] = std::int32_t(chromaScale(L).quotient);
  return table;
}

}  // namespace

constexpr std::array<std::int32_t, 32768> kChromaQuotients = chromaQuotientTable();
// The divisor is smallest at luma 0, 256 * 127 = 32512.
static_assert(*std::max_element(kChromaQuotients.begin(), kChromaQuotients.end()) == kLargestChromaQuotient);

}  // namespace faldrex::stage
