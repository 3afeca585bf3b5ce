// The exported C entry points: thin shims over the library's C++ code.
#include "trevasc/trevasc.h"

extern "C" {

void LinearTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0, uint16_t* out1,
               uint16_t* out2, int width, int height, LdrProgressFn progress) {
  (void)in0; (void)in1; (void)in2; (void)out0; (void)out1; (void)out2; (void)width; (void)height; (void)progress;
}

}
