/*
 * Owns the planes and output bytes of one XDll call and puts their addresses into params. Both
 * constructors end with link, which has to follow any change that may move a buffer, because
 * params holds raw pointers.
 */
#include "xdll_run.h"

#include <algorithm>

namespace ormwell_test {

XDllRun::XDllRun(int width, int height, int rowPadding) {
  params.width = width;
  params.height = height;
  params.rowPadding = rowPadding;
  params.gamma = 1.0f;
  // A negative side counts as 0; converted directly to size_t it would become a huge length.
  const std::size_t n = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
  lum.assign(n, 1.0f);
  ratio.assign(3 * n, 1.0f);
  lumout.assign(n, 0.0f);
  link();
}

XDllRun::XDllRun(const HdrScene& scene, float intensity) : XDllRun(scene.width, scene.height) {
  lum = scene.lum;
  ratio = scene.ratio;
  params.lummax = scene.lummax;
  params.lmin = scene.lmin;
  params.intensity = intensity;
  link();
}

void XDllRun::link() {
  // Padding bytes are filled too, so a test can tell whether a call wrote into them.
  out.assign(std::size_t(std::max(params.height, 0)) * rowBytes(), kUntouched);
  params.lum = lum.data();
  params.ratio = ratio.data();
  params.lumout = lumout.data();
  params.out = out.data();
}

bool XDllRun::outUntouched() const {
  return std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == kUntouched; });
}

std::vector<int>& recordedProgress() {
  static std::vector<int> reports;
  return reports;
}

void recordProgress(int percent) { recordedProgress().push_back(percent); }

}  // namespace ormwell_test
