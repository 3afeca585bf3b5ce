// The exported C entry points: thin shims over the library's C++ code.
#include "align_task.h"
#include "trevasc/trevasc.h"

extern "C" {

int AlignLDR(LdrImage* ref, LdrImage* moving, LdrImage* out, int refineSteps, int searchRotation,
             LdrProgressFn progress) {
  try {
    return trevasc::alignLdr(ref, moving, out, refineSteps, searchRotation, progress);
  } catch (...) {
    return -1;  // memory exhausted
  }
}

void LinearTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0, uint16_t* out1,
               uint16_t* out2, int width, int height, LdrProgressFn progress) {
  (void)in0; (void)in1; (void)in2; (void)out0; (void)out1; (void)out2; (void)width; (void)height; (void)progress;
}

}
