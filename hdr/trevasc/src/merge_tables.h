// The fixed camera model of the exposure merge: a weight per byte value that trusts mid-tones and
// ignores the ends, and a response curve from byte value to relative radiance.
#pragma once

#include <array>

namespace trevasc {

struct MergeTables {
  std::array<double, 256> weight;    // (1 - ((z - 127.5) / 127.5)^2)^2 / 3
  std::array<double, 256> response;  // (z / 64)^1.7 + 0.0001
};

// Both tables hold their rule's value rounded to single precision.
const MergeTables& mergeTables();

}  // namespace trevasc
