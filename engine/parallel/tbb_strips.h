// The TBB loop under the engine's parallel strips, kept out of the thread sanitizer's sight.
#pragma once

namespace Zal::detail {

// Runs run(context, begin, end) over strips of at most `grain` of the indices [0, count) on TBB's
// workers, the calling thread included, and returns once every strip has run. Isolated, a caller
// that waits for its strips never picks up work of another thread's loop meanwhile.
//
// TBB's loops keep their bookkeeping on the caller's stack: the workers' last writes to it come
// after the strips have handed their work over, in code the sanitizer cannot pair with the
// caller's return from the loop. Once the caller reuses that stack for anything else, the
// sanitizer would take the reuse for a race. The loop therefore lives in a file of its own that
// the thread-sanitizer build leaves uninstrumented; what the strips read and write is handed over
// by the callers (see handed_over_strips.h).
using StripRun = void (*)(const void* context, int begin, int end);
void runTbbStrips(int count, int grain, StripRun run, const void* context, bool isolated);

}  // namespace Zal::detail
