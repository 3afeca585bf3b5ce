#pragma once
// Runs an effect script: each step "@", a keyword and its arguments in the keyword's fixed order.
// The script ends at the first token after a step that is not "@" (a surplus token included), and
// after a step whose arguments do not read. An unknown keyword runs nothing and reads no arguments.
#include "fx/effect_run.h"

namespace faldrex {

void runScript(const char* script, EffectRun& run);

}  // namespace faldrex
