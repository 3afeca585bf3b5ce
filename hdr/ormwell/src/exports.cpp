// The exported C entry points: thin shims over the library's C++ code. Nothing may escape to the
// host as an exception.
#include "ormwell/ormwell.h"

#include "dispatch.h"
#include "exposure_offset.h"
#include "progress.h"

extern "C" {

void XDll(XDllParams* params, XDllProgressFn progress) {
  if (!params) return;
  try {
    // Every call keeps its working state to itself: calls from several threads run at once.
    ormwell::dispatchXDll(*params, ormwell::Progress(progress));
  } catch (...) {
  }
}

float bestGuessOffset(double stops, float* outMinLum, float maxLum, float minLumFloor, int width, int height, int,
                      int, int, float* lum) {
  try {
    const auto result = ormwell::bestGuessOffset(stops, maxLum, minLumFloor, width, height, lum);
    if (!result) return 0.0f;
    *outMinLum = result->minLum;
    return result->offset;
  } catch (...) {
    return 0.0f;
  }
}

void recomputeAvgBrightness(const uint16_t** images, double* avg, int count, int width, int height) {
  try {
    ormwell::recomputeAvgBrightness(images, avg, count, width, height);
  } catch (...) {
  }
}

}
