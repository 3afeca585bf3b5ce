#pragma once
// The client's road through the engine objects themselves, without the program's workers: the
// client's entities with an import instance and a save instance on them, set up as the program's
// workers set them up (no crop, every adjustment neutral). Each step runs on the calling thread;
// failures throw std::runtime_error.
#include "engine_instance.h"

#include <QString>

namespace tarnwick::bench {

class EngineRoad {
 public:
  // `sources` is the ';'-joined list of the exposures, `target` the file the save writes.
  EngineRoad(const QString& sources, const QString& target);

  // The merge's choices and the tone mapping's values (`values` indexed as the client holds them:
  // type, then the five strengths).
  void setMergeOptions(bool alignment, bool antiGhost);
  Zal::CAlgorithmToneMapping& toneMapping();

  void importFrames();
  void merge();
  void toneMap();
  void renderAndSave();

 private:
  Instance client_ = instance("client.cfg");
  Instance import_ = instance("import.cfg");
  Instance save_ = instance("save.cfg");
};

}  // namespace tarnwick::bench
