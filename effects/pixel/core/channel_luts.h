#pragma once
// Tone tables: 1024-entry Q15 tables applied per channel, and the 512-entry levels table.
#include "pixel/core/array_triple.h"
#include "pixel/core/pixel.h"

#include <cstdint>
#include <vector>

namespace faldrex {

using LutTable = std::vector<std::int32_t>;

// Table 0 is applied to b, table 1 to g, table 2 to r.
using ChannelLuts = ArrayTriple<std::int32_t>;

inline void pxChannelLutsInit(ChannelLuts& luts) { pxArrayTripleFree(luts); }
inline void pxChannelLutsCopy(ChannelLuts& out, const ChannelLuts& in) { pxCurveSetAssign(out, in); }
inline void pxChannelLutsFree(ChannelLuts& luts) { pxArrayTripleFree(luts); }

// One channel through a 1024-entry table whose entry i stands for the input i * 32, interpolating
// between neighbours. Inputs from 32736 on extrapolate the last segment; every input of 32768 or
// more, and every negative input, gives the value of 32767. Both the interpolation and the
// extrapolation are computed, from entries that always exist, and one is chosen: no jump, so that
// the compiler can look up many pixels at once.
FALDREX_PIXEL_INLINE int pxLutLookup(const std::int32_t* t, int v) {
  const int i = v >> 5, f = v & 31;
  const bool inside = std::uint32_t(i) <= 1022u;
  // Inside, k is i; outside, any pair that exists serves (its result is not chosen).
  const int k = i < 0 ? 0 : (i > 1022 ? 1022 : i);
  const int interpolated = int(std::uint32_t((32 - f) * t[k] + f * t[k + 1]) >> 5);
  const int e = i == 1023 ? f : 31;
  const int extrapolated = int(std::uint32_t((e + 32) * t[1023] - e * t[1022]) >> 5);
  return inside ? interpolated : extrapolated;
}

inline int pxLutLookup(const LutTable& t, int v) { return pxLutLookup(t.data(), v); }

// Precondition 0 <= v <= 32767; the result is 0..32768.
inline int pxLevelsTableLookup(const LutTable& t, int v) { return t[v >> 6] << 6; }

}  // namespace faldrex
