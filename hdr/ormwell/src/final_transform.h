// The last step of three XDll modes: output levels times colour ratios raised to gamma, as bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ormwell {

// Writes 3 bytes per pixel (plane order 0, 1, 2) to `out`, skipping rowPadding bytes after each row.
// `ratio` holds three consecutive planes, `lumout` one plane of levels 0..255. Returns false, with
// `out` untouched, when the memory manager has no block for the power memo.
bool applyTransform(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                    const float* lumout);

// The memo key of a ratio: 8 bits of its exponent and the top 12 bits of its mantissa, sign ignored.
std::uint32_t powerMemoKey(float ratio);

// Offers ratio 3 j + c to the memo.
using SettlingOffer = void (*)(void* memo, std::size_t j, std::size_t c);

// The pass of plane c's ratios (`ratios`) from j on (before `end`) that finds each memo key's first
// settling ratio, eight at a time with AVX2: the ratios that may come before their key's entry in
// `first` (numbers 3 j + c) and the negative ones are offered to the memo; the others cannot settle
// their key earlier. Stops before the last few and returns where it stopped.
std::size_t settleEights(const float* ratios, std::size_t c, std::size_t j, std::size_t end, const std::uint32_t* first,
                         SettlingOffer offer, void* memo);

// The bytes of pixels j, j + 1, ... (before `end`, in one row) into `out`, eight at a time with
// AVX2, from the memo's `powers`; stops before the last few and before a group holding a negative
// ratio, whose power may not be the memo's, and returns where it stopped.
std::size_t transformEights(const float* ratio, std::size_t plane, const float* lumout, const float* powers,
                            std::size_t j, std::size_t end, std::uint8_t* out);

}  // namespace ormwell
