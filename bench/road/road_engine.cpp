// The engine's side of the whole-road benchmark, a program of its own so that its process loads
// what the program Tarnwick loads and nothing more (the driver links OpenCV's image writers to
// make the bracket files):
//   bench_road_engine METHOD ALIGN(0|1) TARGET RESULT SOURCES
// decodes SOURCES (joined by ';'), merges, tone-maps with METHOD, saves TARGET and writes each
// phase's figures to RESULT.
#include "engine_road.h"
#include "road_child.h"
#include "road_options.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) try {
  using namespace tarnwick::bench;
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s METHOD ALIGN(0|1) TARGET RESULT SOURCES\n", argv[0]);
    return 2;
  }
  EngineRoad road(QString::fromLocal8Bit(argv[5]), QString::fromLocal8Bit(argv[3]));
  road.setMergeOptions(std::string(argv[2]) == "1", false);
  road.toneMapping().setTMOType(toneMethodNamed(argv[1]).type);
  const PhaseFigures phases{measuredPhase([&] { road.importFrames(); }), measuredPhase([&] { road.merge(); }),
                            measuredPhase([&] { road.toneMap(); }), measuredPhase([&] { road.renderAndSave(); })};
  reportPhases(argv[4], phases);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_road_engine: %s\n", e.what());
  return 1;
}
