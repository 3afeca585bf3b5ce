// Three input and three output planes of InvertedFloat16 codes, as the plane tone mappers take them.
#pragma once

#include "pixel_count.h"

#include <array>
#include <cstdint>
#include <optional>

namespace trevasc {

struct HdrPlanes {
  std::array<const std::uint16_t*, 3> in;
  std::array<std::uint16_t*, 3> out;
  int n;  // codes per plane
};

// The planes, or nothing when a pointer is null or the size is empty or too large.
inline std::optional<HdrPlanes> hdrPlanes(const std::uint16_t* in0, const std::uint16_t* in1,
                                          const std::uint16_t* in2, std::uint16_t* out0, std::uint16_t* out1,
                                          std::uint16_t* out2, int width, int height) {
  const HdrPlanes p{{in0, in1, in2}, {out0, out1, out2}, pixelCount(width, height)};
  for (int c = 0; c < 3; ++c)
    if (!p.in[c] || !p.out[c]) return std::nullopt;
  if (p.n == 0) return std::nullopt;
  return p;
}

}  // namespace trevasc
