#include "pt/curve_builders.h"

#include "pt/natural_spline.h"

#include <algorithm>
#include <cmath>

namespace faldrex {

int curveIndex(float v, int n) {
  if (!(v >= 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  return int(double(n - 1) * v + 0.5);
}

LutTable buildCurveTable(const CurvePoints& points) {
  LutTable table(kCurveEntries);
  if (points.empty()) {
    // Without points the curve is the straight line from black to white.
    for (int i = 0; i < kCurveEntries; ++i) table[i] = curveIndex(float(i / 1023.0), 32768);
    return table;
  }
  std::vector<float> x, y;
  for (const ToneCurvePoint& p : points) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  NaturalSpline<float>(std::move(x), std::move(y))
      .sample(kCurveEntries, [](int i) { return float(i / 1023.0); },
              [&](int i, float v) { table[i] = curveIndex(v, 32768); });
  return table;
}

void drawCurve(int count, const double* x, const double* y, int* out) {
  if (!out) return;
  if (count < 1 || !x || !y) {
    for (int i = 0; i < kCurveEntries; ++i) out[i] = i;
    return;
  }
  const double c = 1.0 / 1023.0;
  NaturalSpline<double>({x, x + count}, {y, y + count})
      .sample(kCurveEntries, [c](int i) { return i * c; }, [out](int i, double v) {
        const double e = v * 1023.0;
        out[i] = e > 1023.0 ? 1023 : (e >= 0.0 ? int(e) : 0);  // NaN lands on 0
      });
}

LutTable buildLevelsTable(const GammaLevels& levels) {
  LutTable table(512);
  const int lo = 2 * levels.black, hi = 2 * levels.white;
  const int span = hi - lo;
  // A white point not above the black point leaves a hard step at the black point, and a gamma that
  // is not a positive number counts as 1; both would otherwise divide by zero.
  if (span <= 0) {
    for (int i = 0; i < 512; ++i) table[i] = i < lo ? 0 : 512;
    return table;
  }
  const float g = levels.gamma > 0.0f && std::isfinite(levels.gamma) ? float(1.0 / levels.gamma) : 1.0f;
  for (int i = 0; i < 512; ++i) {
    int c = i < lo ? lo : i;
    if (c > hi) c = hi;
    float t = float(double(c - lo) / span);
    t = float(std::pow(double(t), double(g)));
    table[i] = int(512 * double(t));
  }
  return table;
}

namespace {

// The number of pooled samples a fraction clips; a NaN fraction clips none and huge ones saturate.
std::int64_t clipCount(std::int32_t count, float fraction) {
  const double v = double(count) * fraction * 3;
  if (std::isnan(v)) return 0;
  return std::int64_t(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

void findAutoLevels(const LevelsHistogram& histogram, float lowFraction, float highFraction, float* black,
                    float* white) {
  const auto pooled = [&](int bin) {
    return std::int64_t(histogram.bins[0][bin]) + histogram.bins[1][bin] + histogram.bins[2][bin];
  };
  const std::int64_t lowCount = clipCount(histogram.count, lowFraction);
  const std::int64_t highCount = clipCount(histogram.count, highFraction);
  int blackBin = 0, whiteBin = 0;
  std::int64_t sum = 0;
  for (int b = 0; b < 256; ++b)
    if ((sum += pooled(b)) > lowCount) {
      blackBin = b;
      break;
    }
  sum = 0;
  for (int b = 255; b >= 0; --b)
    if ((sum += pooled(b)) > highCount) {
      whiteBin = b;
      break;
    }
  *black = float(blackBin / 255.0);
  *white = float(whiteBin / 255.0);
}

}  // namespace faldrex
