/*
 * Turns the command line into RoadOptions, with later arguments overriding earlier ones.
 */
#include "road_options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <strings.h>

namespace tarnwick::bench {

namespace {

// RoadOptions looks up "Balancer" for its default method, so without that entry constructing the
// options would throw.
constexpr ToneMethod kMethods[] = {{Zal::TMO_None, "None"}, {Zal::TMO_Balancer, "Balancer"}, {Zal::TMO_Enhancer, "Enhancer"}};

}  // namespace

const ToneMethod& toneMethodNamed(const std::string& name) {
  const auto m = std::find_if(std::begin(kMethods), std::end(kMethods),
                              [&](const ToneMethod& m) { return !strcasecmp(name.c_str(), m.name); });
  if (m == std::end(kMethods)) throw std::runtime_error("unknown option " + name);
  return *m;
}

RoadOptions roadOptions(int argc, char** argv, int rounds) {
  RoadOptions o;
  o.rounds = rounds;
  for (int i = 1; i < argc; ++i) {
    // Whatever no keyword matches is taken as a method name, so a trailing "rounds" without a
    // number throws as unknown. "rounds 0" or a non-number becomes 1.
    if (!std::strcmp(argv[i], "align")) o.align = true;
    else if (!std::strcmp(argv[i], "engine")) o.engineOnly = true;
    else if (!std::strcmp(argv[i], "rounds") && i + 1 < argc) o.rounds = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "set") && i + 1 < argc) o.set = argv[++i];
    else o.method = toneMethodNamed(argv[i]);
  }
  return o;
}

}  // namespace tarnwick::bench
