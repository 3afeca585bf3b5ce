#pragma once
// The buffers of one XDll call and a recorder for its progress reports.
#include "hdr_scene.h"
#include "ormwell/ormwell.h"

#include <cstdint>
#include <vector>

namespace ormwell_test {

// Every output byte starts as this value, so tests see which bytes were written.
inline constexpr std::uint8_t kUntouched = 0xEE;

struct XDllRun {
  // Flat inputs: luminance 1, ratios 1, levels 0; no tables; light 0, gamma 1.
  XDllRun(int width, int height, int rowPadding = 0);
  // The scene's planes with its luminance range and the given intensity; no tables.
  XDllRun(const HdrScene& scene, float intensity);

  XDllParams params{};
  std::vector<float> lum;
  std::vector<float> ratio;
  std::vector<float> lumout;
  std::vector<std::uint8_t> out;

  std::size_t pixels() const { return lum.size(); }
  std::size_t rowBytes() const { return std::size_t(params.width) * 3 + std::size_t(params.rowPadding); }
  std::uint8_t outAt(int x, int y, int c) const { return out[std::size_t(y) * rowBytes() + std::size_t(x) * 3 + c]; }
  bool outUntouched() const;

 private:
  void link();
};

// The percentages reported to recordProgress since the last clear.
std::vector<int>& recordedProgress();
void recordProgress(int percent);

}  // namespace ormwell_test
