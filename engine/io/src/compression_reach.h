#pragma once
// The most one byte of compressed data can become under the compressions the readers meet, which
// bounds the picture a file of a given length can hold.
#include <algorithm>
#include <cstdint>

namespace Zal::io::detail {

// Deflate: a match of 258 bytes in a one-bit length code and a one-bit distance code.
inline constexpr std::uint64_t kDeflateReach = 258 * 8 / 2;
// LZW of codes up to 12 bits: a code of b bits stands for at most 2^b bytes.
inline constexpr std::uint64_t kLzwReach = 4096 * 8 / 12;
// Run lengths of 128 repeats in two bytes.
inline constexpr std::uint64_t kRunLengthReach = 128 / 2;

// Pixels of `bitsPerPixel` stored bits that one byte compressed `reach`-fold can hold.
inline std::uint64_t pixelsPerByte(std::uint64_t reach, std::uint64_t bitsPerPixel) {
  return reach * 8 / std::max<std::uint64_t>(bitsPerPixel, 1);
}

}  // namespace Zal::io::detail
