#pragma once
// The colour map's per-pixel steps (gains, lens factor, technicolor mix or cap, colour stage, the
// 8-bit store) on eight pixels at once in 32-bit integer lanes, for processors with AVX2. Every lane
// gives the scalar steps' exact result: the settings are checked once per render so that no product
// or quotient leaves 32 bits, and a pixel whose values leave the checked ranges is handed back to
// the scalar steps.
#include "pt/color_map.h"
#include "pt/colour_stage.h"
#include "pt/lens_falloff.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace faldrex {

inline constexpr int kLanes = 8;

// Eight neighbouring pixels of an output row: where they come from and where they go.
struct PixelLanes {
  // The source pixels as 24 bytes B, G, R of 8-bit samples, or null: `in` holds them.
  const std::uint8_t* bytes = nullptr;
  // R, G, B in Q15 as sampled.
  alignas(32) std::int32_t in[3][kLanes];
  // Lens factors, for renders whose lens the lanes do not tabulate.
  alignas(32) std::int32_t lens[kLanes];
  // The first pixel's source coordinate less the lens centre (Q15), for a tabulated lens.
  std::int32_t lensX, lensY;
  // 24 bytes receiving the results as B, G, R.
  std::uint8_t* out;
};

// Lens factors at or beyond this magnitude leave the lanes' range.
inline constexpr std::int64_t kLaneLensLimit = std::int64_t(1) << 28;

enum class LaneLens { Off, Given, Tabulated };

// One render's settings in the form the lanes read.
struct LaneStage {
  StageForm form;
  bool gains, technicolor;
  LaneLens lens;
  std::int32_t gain[3];
  std::int32_t technicolorMix[6];
  std::int32_t hueRotation;
  std::int32_t capacityScale;  // 109 * saturation: the chroma factor is capacity(L) * capacityScale >> 22
  const std::int32_t* curve;   // the render's LumaCurve steps, for the forms that read it
  std::optional<LensLanes> lensTable;
  std::int32_t lensStepX, lensStepY;  // source coordinate steps from one output column to the next
  // Per ordering of the channels, in the order of stage::order's checks (RBG, BRG, BGR, GBR, GRB, RGB):
  // the channels in the max, mid and min slots and the parity (-1 odd); and the hue-sector rows
  // (lightness, offsets, saturations) at the entries s1 and s2 of the lower and upper half.
  alignas(32) std::int32_t orderings[4][kLanes];
  alignas(32) std::int32_t sectorRows[3][4][kLanes];
};

// The lens as the render applies it: the fall-off and the source coordinate steps (Q15) between
// neighbouring output columns.
struct RenderLens {
  const LensFalloff* falloff;
  std::int64_t stepX, stepY;
};

// The lanes' form of the render's steps, or nothing when the processor lacks AVX2 or a setting lies
// outside the ranges the lanes are exact for (the scalar steps then render alone). Without a
// tabulated lens in range the caller gives the lanes each pixel's lens factor.
std::optional<LaneStage> laneStage(const ColorMap& map, const LumaCurve* curve, StageForm form, bool gains,
                                   bool technicolor, const RenderLens* lens);

// Runs the steps on `pixels`; returns a bit for each lane whose result the caller must take from the
// scalar steps instead (bit i for lane i): its bytes in `out` are left undefined.
unsigned runLanes(const LaneStage& stage, PixelLanes& pixels);

}  // namespace faldrex
