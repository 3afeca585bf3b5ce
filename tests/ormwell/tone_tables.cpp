/*
 * Samples five functions at even steps into lookup tables and hands the tables' addresses to an
 * XDllParams record. The tables are built on the first call of standard and then shared, so
 * resizing one would leave attached records with dangling pointers.
 */
#include "tone_tables.h"

#include <algorithm>
#include <cmath>

namespace ormwell_test {

namespace {

constexpr int kUnitEntries = 100001;   // v in [0, 1] in steps of 1e-5
constexpr int kRangeEntries = 200001;  // x in [0, 20] in steps of 1e-4

ToneTables build() {
  ToneTables t;
  t.T1.resize(kUnitEntries);
  t.T2.resize(kUnitEntries);
  t.T3.resize(kUnitEntries);
  for (int i = 0; i < kUnitEntries; ++i) {
    const double v = i / 100000.0;
    t.T1[i] = float(std::pow(v, 1.0 / 2.2));
    t.T2[i] = std::uint8_t(std::lround(255.0 * v));
    // Without the floor, i = 0 would give minus infinity; with it the entry is about -18.4, whose
    // size is still inside T4's range of 20.
    t.T3[i] = float(std::log(std::max(v, 1e-8)));
  }
  t.T4.resize(kRangeEntries);
  t.T5.resize(kRangeEntries);
  for (int i = 0; i < kRangeEntries; ++i) {
    const double x = i / 10000.0;
    t.T4[i] = float(std::exp(-x));
    t.T5[i] = float(std::pow(x, 8.0));
  }
  return t;
}

}  // namespace

ToneTables& ToneTables::standard() {
  static ToneTables tables = build();
  return tables;
}

void ToneTables::attach(XDllParams& params, bool t1, bool t2, bool t5) {
  params.T1 = t1 ? T1.data() : nullptr;
  params.T2 = t2 ? T2.data() : nullptr;
  params.T3 = t1 ? T3.data() : nullptr;
  params.T4 = t1 ? T4.data() : nullptr;
  params.T5 = t5 ? T5.data() : nullptr;
}

}  // namespace ormwell_test
