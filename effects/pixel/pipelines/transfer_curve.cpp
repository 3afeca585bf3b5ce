/*
 * Fills a TransferCurve from an offset and a gamma, evaluates it in both directions and samples it
 * into two lookup tables. The setup must run before either direction is evaluated, because both
 * choose their segment by the stored break points and use the stored inverses.
 */
#include "pixel/pipelines/transfer_curve.h"

#include <cmath>

namespace faldrex {

// Every stored value is rounded to float; the arithmetic between is done in double.
void pxTransferCurveSetup(TransferCurve& t, float a, float gamma) {
  t.a = a;
  t.gamma = gamma;
  if (gamma == 1.0f) {
    t.slope = t.invSlope = 1.0f;
    t.encodedBreak = t.linearBreak = 1e7f;
    return;
  }
  if (a == 0.0f) {
    // The straight segment shrinks to the single value 0.
    t.encodedBreak = t.linearBreak = 0.0f;
    t.invOnePlusA = 1.0f;
    t.invGamma = float(1.0 / double(gamma));
    return;
  }
  const double g = gamma;
  const float first = float(std::pow(double(float((g - 1.0) / a)), g - 1.0));
  const float second = float(std::pow(double(float((1.0 + a) / g)), g));
  // For a = 0.055 and gamma = 2.4 the factors are about 92.9 and 0.139, giving a slope near 12.92
  // and an encoded break near 0.0393.
  t.slope = float(double(first) * double(second));
  t.encodedBreak = float(a / (g - 1.0));
  t.linearBreak = float(double(t.encodedBreak) / double(t.slope));
  t.invSlope = float(1.0 / double(t.slope));
  t.invOnePlusA = float(1.0 / (1.0 + a));
  t.invGamma = float(1.0 / g);
}

// Clearing first matters because the setup's early returns leave fields unwritten. With a = 0,
// invSlope stays 0, so inputs at or below 0 give 0.
TransferCurve& pxTransferCurveInit(TransferCurve& t, float a, float gamma) {
  t = TransferCurve{};
  pxTransferCurveSetup(t, a, gamma);
  return t;
}

float pxTransferToLinear(const TransferCurve& t, float v) {
  if (v <= t.encodedBreak) return float(double(v) * double(t.invSlope));
  const float base = float((double(v) + double(t.a)) * double(t.invOnePlusA));
  return float(std::pow(double(base), double(t.gamma)));
}

float pxTransferFromLinear(const TransferCurve& t, float v) {
  if (v <= t.linearBreak) return float(double(v) * double(t.slope));
  const float power = float(std::pow(double(v), double(t.invGamma)));
  const float scaled = float(double(power) * (1.0 + double(t.a)));
  return float(double(scaled) - double(t.a));
}

LinearizeTable makeLinearizeTable(const TransferCurve& t) {
  LinearizeTable table(256);
  // The last input is 255/256, not 1; the 0.055 and 2.4 curve gives about 64955 there, which fits
  // in 16 bits.
  for (int i = 0; i < 256; ++i)
    table[std::size_t(i)] = std::uint16_t(float(double(pxTransferToLinear(t, float(i) * (1.0f / 256))) * 65536.0));
  return table;
}

DelinearizeTable makeDelinearizeTable(const TransferCurve& t) {
  DelinearizeTable table(65536);
  for (int i = 0; i < 65536; ++i)
    table[std::size_t(i)] = std::uint8_t(float(double(pxTransferFromLinear(t, float(i) * (1.0f / 65536))) * 256.0));
  return table;
}

TransferCurve pxSrgbTransferCurve() {
  TransferCurve t;
  return pxTransferCurveInit(t, 0.055f, 2.4f);
}

}  // namespace faldrex
