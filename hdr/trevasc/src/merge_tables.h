// The fixed camera model of the exposure merge as tables: a weight per byte value that trusts
// mid-tones and ignores the ends, and a response curve from byte value to relative radiance.
#pragma once

#include <array>

namespace trevasc {

struct MergeTables {
  std::array<double, 256> weight;    // mergeWeight (trevasc/merge_model.hpp)
  std::array<double, 256> response;  // mergeResponse
};

const MergeTables& mergeTables();

}  // namespace trevasc
