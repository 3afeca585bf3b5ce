#include "dispatch.h"

#include "final_transform.h"
#include "global_histogram.h"

#include <cstdio>

namespace ormwell {

namespace {

void runTransform(const XDllParams& p, float* lumout) {
  applyTransform(p.width, p.height, double(p.gamma), p.out, p.rowPadding, p.ratio, lumout);
}

void runGlobalSequence(const XDllParams& p, const Progress& progress) {
  progress.report(0);
  tmoGlobal(p.lum, p.lumout, p.width, p.height, p.lummax, p.lmin, p.lumoffset, p.intensity, progress);
  runTransform(p, p.lumout);
  std::printf("\n mem process");
}

}  // namespace

void dispatchXDll(const XDllParams& p, const Progress& progress) {
  const bool t1 = p.T1 != nullptr;
  const bool t2 = p.T2 != nullptr;
  const bool t5 = p.T5 != nullptr;
  if (t1 && t2 && t5) {
    std::printf("\n tmo3");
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
    return;
  }
  std::printf("\n 222223333333333333333333");
  if (!t1 && !t2 && !t5) {
    std::printf("\n only transform fast");
    runTransform(p, p.lumout);
  }
}

}  // namespace ormwell
