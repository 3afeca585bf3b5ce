#pragma once
// A per-pixel factor from the distance to the centre of the full picture: darkening or brightening
// toward the corners. It depends only on the full-picture position, so a tile processed with an
// EffectRegion receives the same factors as the same pixels of the whole picture.
#include "pixel/core/region.h"

namespace faldrex {

// The amount in percent (negative darkens, positive brightens) and the size, which sets the radius
// to the picture's longer side times 2^(size / 100).
struct FalloffParams {
  int amount;
  int size;
};

struct RadialFalloffState {
  bool brighten = false;
  int amount = 0;  // |amount| in 1/256 steps: 100 % gives 256
  int radiusSq = 1;
  int invRadiusSq = 0;  // 2^30 / radiusSq
  int centreX = 0, centreY = 0;

  // The radius is kept within 1..32768 pixels, the range in which the fixed-point factor is
  // defined, so a tiny picture with a small size never divides by zero.
  void begin(int width, int height, const FalloffParams& params);

  // (1 + d^2 / R^2)^2 in Q15, inverted unless brightening.
  int shape(int x, int y) const {
    const int dx = x - centreX, dy = y - centreY;
    const int d2 = dx * dx + dy * dy;
    const int q = int((static_cast<long long>(radiusSq + d2) * invRadiusSq) >> 18);
    const int g = (q * q) >> 9;
    if (brighten) return g;
    return g > 0 ? 1073741824 / g : 1073741824;  // g is above 0 for every picture within the limits
  }
  // A Q15 factor: 32768 stands for 1.0; amount 0 gives 32768 everywhere.
  int value(int x, int y) const { return ((shape(x, y) - 32768) * amount + 8388608) >> 8; }
  // The same in 12 bits: 4096 stands for 1.0.
  int value12(int x, int y) const {
    const int g12 = int(unsigned(shape(x, y)) >> 3);
    return ((g12 - 4096) * amount + 1048576) >> 8;
  }
};

// Fixed parameters of a pipeline's fall-off.
template <int Amount, int Size>
struct FixedFalloff {
  template <class Args>
  static FalloffParams get(Args&) {
    return {Amount, Size};
  }
};

// The fall-off node: begun once per run on the full picture's size (the cursor's width and height);
// Twelve selects the 12-bit factor.
template <class Params, bool Twelve = false>
struct RadialFalloffNode {
  using Value = int;
  static constexpr bool kPixelLeaf = true;
  RadialFalloffState state;

  template <class Args>
  void begin(Args& args, const PixelCursor& cursor) {
    state.begin(cursor.width, cursor.height, Params::get(args));
  }
  template <class Args>
  void beginRow(Args&, const PixelCursor&) {}
  template <class Args>
  void eval(int& out, Args&, const PixelCursor& cursor) const {
    out = Twelve ? state.value12(cursor.x, cursor.y) : state.value(cursor.x, cursor.y);
  }
};

template <class Params>
using RadialFalloff = RadialFalloffNode<Params, false>;
template <class Params>
using RadialFalloff12 = RadialFalloffNode<Params, true>;

}  // namespace faldrex
