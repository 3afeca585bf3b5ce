// For hosts built with the library's code (not part of the shared library's exports): the
// histogram operators' levels alone. XDll ends those operators with the colour transform of the
// levels as they come; a host that reshapes the levels first and then runs the transform alone
// (XDll with no table set) would otherwise pay for a transform whose bytes it throws away, or round
// its levels twice.
#pragma once

#include "ormwell/ormwell.h"

namespace ormwell {

inline constexpr int kRejectedParameters = 1001;
inline constexpr int kNoWorkingMemory = 2002;

// How the block operator weighs, for each pixel, the level maps of the blocks around it: by the
// distance to their centres alone, as XDll does; or also by the share of each block's pixels whose
// luminance is like the pixel's. A block beyond a strong edge (the dark roof under a bright sky)
// holds none of the pixel's luminance, and its map, which puts all of that luminance at white or
// black, would lift or sink the pixel: a halo along the edge.
enum class BlockBlend { ByDistance, ByDistanceAndLikeness };

// What XDll with T2 and T5 set (and T1 not) writes to params.lumout, nothing else (with the blend
// by distance): levels 0..255 from params.lum and the range, strength and light fields; ratio and
// out are not read. Returns 0, or kRejectedParameters or kNoWorkingMemory (the memory manager had no
// block) with nothing written.
int blockHistogramLevels(const XDllParams& params, BlockBlend blend = BlockBlend::ByDistance);

// What XDll with T1 set (and T2 and T5 not) writes to params.lumout, nothing else: levels 0..255
// from params.lum and the range and strength fields; ratio and out are not read.
void globalHistogramLevels(const XDllParams& params);

}  // namespace ormwell
