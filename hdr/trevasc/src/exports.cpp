// The exported C entry points: thin shims over the library's C++ code. No exception crosses them.
#include "align_task.h"
#include "ldr_tmo.h"
#include "linear_tmo.h"
#include "log_tmo.h"
#include "merge_ldr.h"
#include "trevasc/trevasc.h"

#include <mutex>

extern "C" {

int AlignLDR(LdrImage* ref, LdrImage* moving, LdrImage* out, int refineSteps, int searchRotation,
             LdrProgressFn progress) {
  try {
    return trevasc::alignLdr(ref, moving, out, refineSteps, searchRotation, progress);
  } catch (...) {
    return -1;  // memory exhausted
  }
}

void MergeLDR(int count, LdrImage* images, uint16_t* out0, uint16_t* out1, uint16_t* out2, LdrProgressFn progress) {
  try {
    trevasc::mergeLdr(count, images, out0, out1, out2, progress);
  } catch (...) {
    // Only allocation can fail, and it fails before any buffer changes: the call does nothing.
  }
}

void LinearTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0, uint16_t* out1,
               uint16_t* out2, int width, int height, LdrProgressFn progress) {
  if (const auto planes = trevasc::hdrPlanes(in0, in1, in2, out0, out1, out2, width, height))
    trevasc::linearTmo(*planes, progress);
}

void LogTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0, uint16_t* out1,
            uint16_t* out2, int width, int height, LdrProgressFn progress) {
  if (const auto planes = trevasc::hdrPlanes(in0, in1, in2, out0, out1, out2, width, height))
    trevasc::logTmo(*planes, progress);
}

int LDRTMO(uint8_t* dst, const uint8_t* src, int rowPadding, int width, int height, double amount, int channels,
           int colourOffset, int, LdrProgressFn progress, int, int) {
  // The memo tables live as long as the library and learn from every call; the engine calls from
  // several threads, so calls take turns.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  try {
    static trevasc::LdrToneMapper mapper;
    return mapper.run(dst, src, {rowPadding, width, height, channels, colourOffset}, amount, progress);
  } catch (...) {
    return 2;  // the memo tables could not be allocated
  }
}

}
