// The last step of three XDll modes: output levels times colour ratios raised to gamma, as bytes.
#pragma once

#include <cstdint>

namespace ormwell {

// Writes 3 bytes per pixel (plane order 0, 1, 2) to `out`, skipping rowPadding bytes after each row.
// `ratio` holds three consecutive planes, `lumout` one plane of levels 0..255. Returns false, with
// `out` untouched, when the memory manager has no block for the power memo.
bool applyTransform(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                    const float* lumout);

// The memo key of a ratio: 8 bits of its exponent and the top 12 bits of its mantissa, sign ignored.
std::uint32_t powerMemoKey(float ratio);

}  // namespace ormwell
