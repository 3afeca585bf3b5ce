// The exported C entry points: thin shims over the library's C++ code. Nothing may escape to the
// host as an exception.
#include "ormwell/ormwell.h"

#include "dispatch.h"
#include "exposure_offset.h"
#include "progress.h"

#include <algorithm>
#include <cstdint>

namespace {

// Whether every plane and table the operator the tables select reads or writes is there.
bool hasWhatItsOperatorUses(const XDllParams& p) {
  if (p.width <= 0 || p.height <= 0 || p.rowPadding < 0 || !p.ratio || !p.out) return false;
  const bool t1 = p.T1 != nullptr, t2 = p.T2 != nullptr, t5 = p.T5 != nullptr;
  if (t1 && t2 && t5) return p.lum && p.T3 && p.T4;       // local envelope
  if (t1 && !t2 && !t5) return p.lum && p.lumout;          // global histogram
  if (!t1 && t2 && t5) return p.lum && p.lumout;           // block histogram
  if (!t1 && !t2 && !t5) return p.lumout != nullptr;       // final transform alone
  return true;                                             // writes nothing
}

}  // namespace

extern "C" {

void XDll(XDllParams* params, XDllProgressFn progress) {
  if (!params || !hasWhatItsOperatorUses(*params)) return;
  try {
    // Every call keeps its working state to itself: calls from several threads run at once.
    ormwell::dispatchXDll(*params, ormwell::Progress(progress));
  } catch (...) {
  }
}

float bestGuessOffset(double stops, float* outMinLum, float maxLum, float minLumFloor, int width, int height, int,
                      int, int, float* lum) {
  if (!outMinLum || !lum || width <= 0 || height <= 0) return 0.0f;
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
  if (!images || !avg || count <= 0) return;
  // A single image is never read.
  if (count > 1 && (width <= 0 || height <= 0 || std::find(images, images + count, nullptr) != images + count)) return;
  try {
    ormwell::recomputeAvgBrightness(images, avg, count, width, height);
  } catch (...) {
  }
}

}
