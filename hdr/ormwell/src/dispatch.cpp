/*
 * Picks a tone operator, or the output transform alone, by testing which of T1, T2 and T5 are
 * non-null. The global and block sequences first put levels in the caller's lumout plane, then run
 * the transform from there to out, so that order matters. The local envelope operator is given out
 * directly. Two further entry points stop at the levels and skip the transform, the trace lines
 * and the caller's progress.
 */
#include "dispatch.h"

#include "final_transform.h"
#include "block_histogram.h"
#include "global_histogram.h"
#include "local_envelope.h"
#include "ormwell/operator_levels.h"

#include <cstdio>

namespace ormwell {

namespace {

void runTransform(const XDllParams& p, float* lumout) {
  applyTransform(p.width, p.height, double(p.gamma), p.out, p.rowPadding, p.ratio, lumout);
}

void globalLevels(const XDllParams& p, const Progress& progress) {
  tmoGlobal(p.lum, p.lumout, p.width, p.height, p.lummax, p.lmin, p.lumoffset, p.intensity, progress);
}

void runGlobalSequence(const XDllParams& p, const Progress& progress) {
  progress.report(0);
  globalLevels(p, progress);
  runTransform(p, p.lumout);
  std::printf("\n mem process");
}

int blockLevels(const XDllParams& p, float*& lumout, const Progress& progress,
                BlockBlend blend = BlockBlend::ByDistance) {
  // Set before the call because the operator takes the address of a plane pointer and writes its
  // levels through it.
  lumout = p.lumout;
  return tmoBlockHistogram(p.lum, &lumout, p.width, p.height, p.lummax, p.lmin, p.lumoffset, p.intensity, p.light,
                           progress, blend);
}

// The operator's result goes back to XDll, which has no way to pass it on.
int runBlockSequence(const XDllParams& p, const Progress& progress) {
  progress.report(0);
  std::printf("\n class interere   size %d", p.width * p.height);
  std::printf("\n mem process start");
  float* lumout = nullptr;
  const int result = blockLevels(p, lumout, progress);
  std::printf("\n mem process  mid");
  runTransform(p, lumout);
  std::printf("\n mem process");
  return result;
}

}  // namespace

// The result is 0 or the operator's rejection code; the levels land in params.lumout.
int blockHistogramLevels(const XDllParams& params, BlockBlend blend) {
  float* lumout = nullptr;
  return blockLevels(params, lumout, Progress(), blend);
}

void globalHistogramLevels(const XDllParams& params) { globalLevels(params, Progress()); }

void dispatchXDll(const XDllParams& p, const Progress& progress) {
  // T3 and T4 take no part in the choice; they are handed on untested.
  const bool t1 = p.T1 != nullptr;
  const bool t2 = p.T2 != nullptr;
  const bool t5 = p.T5 != nullptr;
  if (t1 && t2 && t5) {
    std::printf("\n tmo3");
    tmoLocalEnvelope(p.width, p.height, p.ratio, p.lum, p.intensity, p.lumoffset, p.gamma, p.out, p.rowPadding, p.T1,
                     p.T2, p.T3, p.T4, p.T5, progress);
    return;
  }
  if (t1 && !t2 && !t5) {
    std::printf("\ntmo global");
    runGlobalSequence(p, progress);
    return;
  }
  std::printf("\n 22222");
  if (!t1 && t2 && t5) {
    std::printf("\n classic");
    std::printf("\n lunmmax %f lmin %f lumoffset %f intensity %f light %f gammma %f ", double(p.lummax),
                double(p.lmin), double(p.lumoffset), double(p.intensity), double(p.light), double(p.gamma));
    runBlockSequence(p, progress);
    return;
  }
  std::printf("\n 222223333333333333333333");
  // Other combinations, such as T1 and T2 without T5, run nothing and print just the two numeric
  // traces.
  if (!t1 && !t2 && !t5) {
    std::printf("\n only transform fast");
    // No operator runs here, so lumout must already hold the levels.
    runTransform(p, p.lumout);
  }
}

}  // namespace ormwell
