// The lookup tables of Ormwell's XDll, whose contents the caller chooses. Which of T1, T2 and T5
// are set selects the operator; only the local envelope operator reads them:
//   T3 (v in [0, 1]): ln v, ln 1e-8 for 0; the operator's detail lives in log brightness.
//   T4 (x in [0, 20]): the level of a depth x below the local top, e^(-x / kDepthScale).
//   T5 (x in [0, 20]): x^8, whose mean the operator takes the 8th root of (a soft maximum).
//   T1 (v in [0, 1]): v^(1 / 2.2), the display curve under which colour ratios are kept.
//   T2 (v in [0, 1]): the display level as a byte.
#pragma once

#include <cstdint>
#include <vector>

namespace Zal::hdr {

struct ToneTables {
  std::vector<float> T1;
  std::vector<std::uint8_t> T2;
  std::vector<float> T3;
  std::vector<float> T4;
  std::vector<float> T5;
};

// Built once per process.
const ToneTables& toneTables();

}  // namespace Zal::hdr
