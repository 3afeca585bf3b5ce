// The working memory of the tone mapping: the luminance plane and the three ratio planes of
// Ormwell's colour transform. A merge takes at least this much, so that the tone mapping of its
// result finds a block of touched pages waiting.
#pragma once

#include <cstddef>

namespace Zal::hdr {

inline constexpr std::size_t toneMappingBytes(std::size_t pixels) { return 4 * pixels * sizeof(float); }

}  // namespace Zal::hdr
