#pragma once
// The colour map's per-pixel steps (gains, lens factor, technicolor mix or cap, colour stage) on
// eight pixels at once in 32-bit integer lanes, for processors with AVX2. Every lane gives the
// scalar steps' exact result: the settings are checked once per render so that no product or
// quotient leaves 32 bits, and a pixel whose values leave the checked ranges is handed back to the
// scalar steps.
#include "pt/color_map.h"
#include "pt/colour_stage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace faldrex {

inline constexpr int kLanes = 8;

// Eight pixels: R, G, B in Q15 as sampled, and the lens factor of each when the lens is on. The
// results come back in `out`.
struct PixelLanes {
  alignas(32) std::int32_t in[3][kLanes];
  alignas(32) std::int32_t lens[kLanes];
  alignas(32) std::int32_t out[3][kLanes];
};

// Lens factors at or beyond this magnitude leave the lanes' range.
inline constexpr std::int64_t kLaneLensLimit = std::int64_t(1) << 28;

// One render's settings in the form the lanes read.
struct LaneStage {
  StageForm form;
  bool gains, lens, technicolor;
  std::int32_t gain[3];
  std::int32_t technicolorMix[6];
  std::int32_t saturation, hueRotation;
  const std::int32_t* curve;  // the render's LumaCurve values, for the forms that read it
  std::vector<std::int32_t> capacityFactor;  // (capacity(L) * 109 * saturation) >> 22, L = 0..32767
  // Per ordering of the channels, in the order of stage::order's checks (RBG, BRG, BGR, GBR, GRB, RGB):
  // the channels in the max, mid and min slots and the parity (-1 odd); and the hue-sector rows
  // (lightness, offsets, saturations) at the entries s1 and s2 of the lower and upper half.
  alignas(32) std::int32_t orderings[4][kLanes];
  alignas(32) std::int32_t sectorRows[3][4][kLanes];
};

// The lanes' form of the render's steps, or nothing when the processor lacks AVX2 or a setting lies
// outside the ranges the lanes are exact for (the scalar steps then render alone).
std::optional<LaneStage> laneStage(const ColorMap& map, const LumaCurve* curve, StageForm form, bool gains, bool lens,
                                   bool technicolor);

// Runs the steps on `pixels`; returns a bit for each lane whose result the caller must take from the
// scalar steps instead (bit i for lane i).
unsigned runLanes(const LaneStage& stage, PixelLanes& pixels);

}  // namespace faldrex
