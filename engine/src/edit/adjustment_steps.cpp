#include "edit/adjustment_steps.h"

#include "edit/white_balance_scale.h"

#include <faldrex/faldrex.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace Zal::detail {

namespace {

// The library's brightness arc is defined up to 100; the slider reaches 150.
constexpr int kBrightnessSpan = 150;
// Below this the library's contrast setter stops changing; the slider's lower half is spread over it.
constexpr int kContrastFloor = 33;
// The exposure slider shows -4..+4 stops over -100..100; the library takes hundredths of a stop.
constexpr int kExposureHundredthsPerStep = 4;
// Aberration in the library's units per slider step: 100 scales a channel by 0.4 percent.
constexpr int kAberrationPerStep = 2;

using CurveTable = std::array<int, 1024>;

std::shared_ptr<const CurveTable> curveTable(const QPolygon& points) {
  if (points.size() < 3) return nullptr;
  const QPoint size = points.back();
  if (size.x() <= 0 || size.y() <= 0) return nullptr;
  std::vector<std::pair<double, double>> normalised;
  for (int k = 0; k + 1 < points.size(); ++k)
    normalised.emplace_back(std::clamp(double(points[k].x()) / size.x(), 0.0, 1.0),
                            std::clamp(1.0 - double(points[k].y()) / size.y(), 0.0, 1.0));
  std::stable_sort(normalised.begin(), normalised.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Of points on the same input, the last one given holds.
  std::vector<double> xs, ys;
  for (const auto& [x, y] : normalised) {
    if (!xs.empty() && xs.back() == x) {
      ys.back() = y;
      continue;
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  if (xs.size() < 2) return nullptr;
  auto table = std::make_shared<CurveTable>();
  ptDrawCurve(int(xs.size()), xs.data(), ys.data(), table->data());
  // The sampled spline of a straight diagonal may miss entries by one step; such a table is the
  // identity at the table's own resolution.
  for (int i = 0; i < 1024; ++i)
    if (std::abs((*table)[std::size_t(i)] - i) > 1) return table;
  return nullptr;
}

}  // namespace

MapStep brightnessStep(int value) {
  const int amount = std::clamp(value, -kBrightnessSpan, kBrightnessSpan) * 100 / kBrightnessSpan;
  if (amount == 0) return {};
  return [amount](ColorMap* map) { ptBrightnessSP(map, amount); };
}

MapStep contrastStep(int value) {
  const int v = std::clamp(value, -100, 100);
  const int amount = v < 0 ? v * kContrastFloor / 100 : v;
  if (amount == 0) return {};
  return [amount](ColorMap* map) { ptContrastSP(map, amount); };
}

MapStep saturationStep(int value) {
  const int amount = std::clamp(value, -100, 100);
  if (amount == 0) return {};
  return [amount](ColorMap* map) { ptAdjustColorGlobalSP(map, 0, amount); };
}

MapStep exposureStep(int value) {
  const int hundredths = std::clamp(value, -100, 100) * kExposureHundredthsPerStep;
  if (hundredths == 0) return {};
  return [hundredths](ColorMap* map) { ptRealExposure(map, hundredths); };
}

MapStep lightDarkStep(int light, int dark) {
  const int l = std::clamp(light, -100, 100), d = std::clamp(dark, -100, 100);
  if (l == 0 && d == 0) return {};
  return [l, d](ColorMap* map) { ptLightDarkSP(map, l, d); };
}

MapStep whiteBlackPointStep(int white, int black) {
  // The white slider lowers the white point from 255, the black slider raises the black point from 0.
  const int w = 255 - std::clamp(white, 0, 127), b = std::clamp(black, 0, 127);
  if (w == 255 && b == 0) return {};
  return [w, b](ColorMap* map) { ptWhiteBlackPoint(map, w, b); };
}

MapStep curveStep(const QPolygon& points) {
  auto table = curveTable(points);
  if (!table) return {};
  return [table](ColorMap* map) { ptApplyCurveSP(map, table->data()); };
}

MapStep colorStep(int temperaturePosition, int tintPosition) {
  const int p = std::clamp(temperaturePosition, 0, 9000), q = std::clamp(tintPosition, 0, 1100);
  if (p == kNeutralTemperaturePosition && q == kNeutralTintPosition) return {};
  const double kelvin = kelvinAt(p), tint = tintAt(q);
  return [kelvin, tint](ColorMap* map) { ptWhiteBalanceSP(map, kelvin, tint); };
}

MapStep aberrationStep(int red, int blue) {
  const int r = std::clamp(red, -100, 100) * kAberrationPerStep, b = std::clamp(blue, -100, 100) * kAberrationPerStep;
  if (r == 0 && b == 0) return {};
  return [r, b](ColorMap* map) { ptAberration(map, r, b); };
}

MapStep lensStep(int amount, int midpoint) {
  const int a = std::clamp(amount, -100, 100), m = std::clamp(midpoint, -150, 150);
  if (a == 0) return {};
  return [a, m](ColorMap* map) { ptLensCorrection(map, a, m); };
}

}  // namespace Zal::detail
