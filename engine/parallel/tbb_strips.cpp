#include "tbb_strips.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#ifdef TARNWICK_TSAN_FRAME
extern "C" void __tsan_func_entry(void* callerPc);
extern "C" void __tsan_func_exit();
#endif

namespace Zal::detail {

namespace {

// Uninstrumented, this file would leave its caller out of the stacks the sanitizer reports for
// the strips; the frame is recorded by hand in the sanitizer's build.
struct SanitizerFrame {
#ifdef TARNWICK_TSAN_FRAME
  explicit SanitizerFrame(void* callerPc) { __tsan_func_entry(callerPc); }
  ~SanitizerFrame() { __tsan_func_exit(); }
#else
  explicit SanitizerFrame(void*) {}
#endif
};

}  // namespace

void runTbbStrips(int count, int grain, StripRun run, const void* context, bool isolated) {
  const SanitizerFrame frame(__builtin_return_address(0));
  const auto loop = [&] {
    tbb::parallel_for(tbb::blocked_range<int>(0, count, grain),
                      [&](const tbb::blocked_range<int>& strip) { run(context, strip.begin(), strip.end()); });
  };
  if (isolated) tbb::this_task_arena::isolate(loop);
  else loop();
}

}  // namespace Zal::detail
