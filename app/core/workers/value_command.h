#pragma once
// The adjustment commands that change values of one engine object: whether the object holds the
// command's values already, and how they are stored.
#include "pipeline_command.h"

#include <zal/zal.h>

namespace Zal {

struct SValueCommand {
  // Called with the object of the command's entry in the post-processing worker's objects table.
  bool (*holds)(const CBaseObject& object, const SPipelineParam& param);
  void (*store)(CBaseObject& object, const SPipelineParam& param);
  int ints = 0;  // how long the command's int list must be
};

// The value command of `pid`, or null when `pid` is not one.
const SValueCommand* valueCommand(int pid);

}  // namespace Zal
