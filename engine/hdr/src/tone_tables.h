// The lookup tables of Ormwell's XDll, whose contents the caller chooses. Which of T1, T2 and T5
// are set selects the operator; only the local envelope operator reads them:
//   T3 (v in [0, 1]): ln v, floored at ln 1e-5: about 17 stops below the brightest value, deep
//      enough for the shadows of a merged bracket, whose noise the merge has averaged.
//   T4 (x in [0, 20]): the level of a depth x below the local top, e^(-x / 2); the gentle slope
//      keeps mid-tones open.
//   T5 (x in [0, 20]): (0.7 x)^8, whose mean the operator takes the 8th root of: a power mean of
//      the depths taken 0.7 times as deep, which lifts the coarse upper envelope towards the local
//      peaks, so that few pixels rise above it and clip.
//   T1 (v in [0, 1]): v^(1 / 3), the curve under which colour ratios are kept.
//   T2 (v in [0, 1]): the display level as a byte, rolled off above 0.9 to end at 253.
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
