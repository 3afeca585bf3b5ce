#include "tone_tables.h"

#include <algorithm>
#include <cmath>

namespace Zal::hdr {

namespace {

constexpr int kUnitEntries = 100001;   // v in [0, 1] in steps of 1e-5
constexpr int kRangeEntries = 200001;  // x in [0, 20] in steps of 1e-4
// The local operator's logarithm ends here: 5 decades below the brightest colour value, so that deep
// shadows keep their detail instead of sinking into one level.
constexpr double kNoiseFloor = 1e-5;
// Its colour channels go through this exponent, a little flatter than the display gamma, which
// spreads the bright half of the levels where skies and walls lie.
constexpr double kChannelExponent = 1.0 / 3.0;
// Its output levels roll off above the shoulder and end below pure white, so that what the
// operator clamps at the top keeps a trace of the curve instead of a flat 255.
constexpr double kShoulder = 0.9;
constexpr double kWhiteLevel = 253.0 / 255.0;
constexpr double kDepthScale = 2.0;
constexpr double kEnvelopeDepth = 0.7;

double shouldered(double v) {
  if (v <= kShoulder) return v;
  // Quadratic roll-off: slope 1 at the shoulder, kWhiteLevel at 1.
  const double bend = (1.0 - kWhiteLevel) / ((1.0 - kShoulder) * (1.0 - kShoulder));
  return v - bend * (v - kShoulder) * (v - kShoulder);
}

ToneTables build() {
  ToneTables t;
  t.T1.resize(kUnitEntries);
  t.T2.resize(kUnitEntries);
  t.T3.resize(kUnitEntries);
  for (int i = 0; i < kUnitEntries; ++i) {
    const double v = i / 100000.0;
    t.T1[std::size_t(i)] = float(std::pow(v, kChannelExponent));
    t.T2[std::size_t(i)] = std::uint8_t(std::lround(255.0 * shouldered(v)));
    t.T3[std::size_t(i)] = float(std::log(std::max(v, kNoiseFloor)));
  }
  t.T4.resize(kRangeEntries);
  t.T5.resize(kRangeEntries);
  for (int i = 0; i < kRangeEntries; ++i) {
    const double x = i / 10000.0;
    t.T4[std::size_t(i)] = float(std::exp(-x / kDepthScale));
    t.T5[std::size_t(i)] = float(std::pow(kEnvelopeDepth * x, 8.0));
  }
  return t;
}

}  // namespace

const ToneTables& toneTables() {
  static const ToneTables tables = build();
  return tables;
}

}  // namespace Zal::hdr
