#pragma once
// The choices of the benchmarks that run the whole road:
//   [none|balancer|enhancer] [align] [rounds N] [engine] [set NAME]
// a tone-mapping method other than the Balancer; alignment on (AlignMTB on OpenCV's side); the
// rounds of alternating runs; the engine's road alone; a bracket set of the test data (OldHouse,
// the default, Flowers, Rovinia) or bracket_files.h's kClippingSet.
#include "zal/zal.h"

#include <string>

namespace tarnwick::bench {

struct ToneMethod {
  Zal::EToneMappingType type;
  const char* name;
};

// The method of this name (case ignored); throws std::runtime_error for none.
const ToneMethod& toneMethodNamed(const std::string& name);

struct RoadOptions {
  ToneMethod method = toneMethodNamed("Balancer");
  bool align = false;
  bool engineOnly = false;
  int rounds = 3;
  std::string set = "OldHouse";
};

// Throws std::runtime_error for an unknown option.
RoadOptions roadOptions(int argc, char** argv, int rounds);

}  // namespace tarnwick::bench
