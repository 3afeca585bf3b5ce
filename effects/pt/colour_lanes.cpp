#include "pt/colour_lanes.h"

#include <algorithm>
#include <cstdlib>

namespace faldrex {

namespace {

// Magnitude bounds under which every product of the lanes stays inside 32 bits (see runLanes).
constexpr std::int64_t kTableLimit = 32767;          // hue-sector entries, gains, saturation
constexpr std::int64_t kHueLimit = std::int64_t(1) << 21;  // rotation plus the largest sector offset
constexpr std::int64_t kFactorLimit = std::int64_t(1) << 29;  // the chroma factors F and f2

std::int64_t largestMagnitude(const std::int32_t* values, int count) {
  std::int64_t largest = 0;
  for (int k = 0; k < count; ++k) largest = std::max(largest, std::abs(std::int64_t(values[k])));
  return largest;
}

bool cpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

void fillOrderings(const ColorMap& map, LaneStage& stage) {
  const stage::Ordering* orderings[] = {&stage::kRBG, &stage::kBRG, &stage::kBGR, &stage::kGBR, &stage::kGRB, &stage::kRGB};
  const std::int32_t* rows[] = {map.hueLightness, map.hueOffsets, map.hueSaturations};
  for (int k = 0; k < 6; ++k) {
    const stage::Ordering& o = *orderings[k];
    stage.orderings[0][k] = o.max;
    stage.orderings[1][k] = o.mid;
    stage.orderings[2][k] = o.min;
    stage.orderings[3][k] = o.odd ? -1 : 0;
    const int entries[4] = {o.lowS1, o.lowS2, o.highS1, o.highS2};
    for (int row = 0; row < 3; ++row)
      for (int e = 0; e < 4; ++e) stage.sectorRows[row][e][k] = rows[row][entries[e]];
  }
}

}  // namespace

std::optional<LaneStage> laneStage(const ColorMap& map, const LumaCurve* curve, StageForm form, bool gains,
                                   bool technicolor, const RenderLens* lens) {
  if (!cpuHasAvx2() || form == StageForm::Plain) return std::nullopt;
  const bool hueTable = form == StageForm::HueTable || form == StageForm::CurveAndHueTable;
  const bool readsCurve = form == StageForm::Curve || form == StageForm::CurveAndHueTable;
  if (gains && largestMagnitude(map.gains, 3) > kTableLimit) return std::nullopt;
  if (std::abs(std::int64_t(map.saturation)) > kTableLimit) return std::nullopt;
  if (readsCurve && !std::all_of(map.curve, map.curve + kCurveSize, [](std::int32_t v) { return v >= 0 && v <= 1023; }))
    return std::nullopt;
  if (hueTable) {
    for (const std::int32_t* row : {map.hueOffsets, map.hueSaturations, map.hueLightness})
      if (largestMagnitude(row, kHueSectors) > kTableLimit) return std::nullopt;
    if (std::abs(std::int64_t(map.hueRotation)) + largestMagnitude(map.hueOffsets, kHueSectors) >= kHueLimit)
      return std::nullopt;
  }
  // The chroma factor F is largest where the capacity is, at the luma 19195; after the sector
  // saturation F must stay in range, and so must f2 = F q >> 13 with q at most the largest quotient.
  const std::int64_t largestF = std::abs((stage::capacity(19195) * 109 * map.saturation) >> 22);
  const std::int64_t tableSaturation = hueTable ? std::max<std::int64_t>(256, largestMagnitude(map.hueSaturations, kHueSectors)) : 256;
  const std::int64_t scaledF = largestF * tableSaturation >> 8;
  if (scaledF >= kFactorLimit || ((scaledF * stage::kLargestChromaQuotient) >> 13) >= kFactorLimit) return std::nullopt;

  LaneStage stage{form, gains, technicolor, LaneLens::Off, {}, {}, map.hueRotation, 109 * map.saturation,
                  readsCurve ? curve->step : nullptr, {}, 0, 0, {}, {}};
  std::copy(map.gains, map.gains + 3, stage.gain);
  std::copy(map.technicolor, map.technicolor + 6, stage.technicolorMix);
  fillOrderings(map, stage);
  if (lens) {
    stage.lens = LaneLens::Given;
    // Lanes step from the first pixel's coordinate in 32 bits, wrapping: exact wherever the pixel's own coordinate fits.
    if ((stage.lensTable = lens->falloff->lanes(kLaneLensLimit))) {
      stage.lens = LaneLens::Tabulated;
      stage.lensStepX = std::int32_t(std::uint32_t(lens->stepX));
      stage.lensStepY = std::int32_t(std::uint32_t(lens->stepY));
    }
  }
  return stage;
}

}  // namespace faldrex
