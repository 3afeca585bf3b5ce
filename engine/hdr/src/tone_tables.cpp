#include "tone_tables.h"

#include "zal_hdr/conversion.h"

#include <algorithm>
#include <cmath>

namespace Zal::hdr {

namespace {

constexpr int kUnitEntries = 100001;   // v in [0, 1] in steps of 1e-5
constexpr int kRangeEntries = 200001;  // x in [0, 20] in steps of 1e-4
constexpr double kNoiseFloor = 1e-4;
constexpr double kDepthScale = 2.0;
constexpr double kEnvelopeDepth = 0.7;

ToneTables build() {
  ToneTables t;
  t.T1.resize(kUnitEntries);
  t.T2.resize(kUnitEntries);
  t.T3.resize(kUnitEntries);
  for (int i = 0; i < kUnitEntries; ++i) {
    const double v = i / 100000.0;
    t.T1[std::size_t(i)] = float(std::pow(v, 1.0 / kDisplayGamma));
    t.T2[std::size_t(i)] = std::uint8_t(std::lround(255.0 * v));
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
