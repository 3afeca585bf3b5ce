#pragma once
// The lookup tables a host of XDll fills. The library fixes only how they are indexed; these are
// the contents a host would choose:
//   T1 (v in [0, 1] -> float): the display curve v^(1/2.2) under which colour ratios are kept;
//   T2 (v in [0, 1] -> byte):  the display value as a byte, round(255 v);
//   T3 (v in [0, 1] -> float): ln v, with ln 1e-8 for v = 0;
//   T4 (x in [0, 20] -> float): e^-x, from the "distance below the top" back to a level in (0, 1];
//   T5 (x in [0, 20] -> float): x^8, so that the 8th root of a mean of T5 values is a power mean
//      and a flat plane passes the upper envelope's first reduction unchanged.
#include "ormwell/ormwell.h"

#include <cstdint>
#include <vector>

namespace ormwell_test {

struct ToneTables {
  std::vector<float> T1;
  std::vector<std::uint8_t> T2;
  std::vector<float> T3;
  std::vector<float> T4;
  std::vector<float> T5;

  // Built once per test program.
  static ToneTables& standard();

  // Sets the chosen tables in the record and clears the others; T3 and T4 follow T1.
  void attach(XDllParams& params, bool t1, bool t2, bool t5);
};

}  // namespace ormwell_test
