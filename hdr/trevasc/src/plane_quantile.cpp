#include "plane_quantile.h"

#include <algorithm>
#include <vector>

namespace trevasc {
namespace {

constexpr int kLastBin = 100000;
constexpr int kSampleStride = 256;

}  // namespace

float upperPercentile(const float* v, int width, int height) {
  const int n = width * height;
  float maximum = -1e8f, minimum = 1e8f;
  for (int i = 0; i < n; i += kSampleStride) {
    if (v[i] > maximum) maximum = v[i];
    if (v[i] < minimum) minimum = v[i];
  }
  const float range = maximum - minimum;
  if (!(range > 0.0f)) return minimum;  // one value only: the bins would have zero width

  const float k = 99999.0f / range;
  std::vector<int> bins(kLastBin + 1, 0);
  for (int i = 0; i < n; i += kSampleStride) {
    // Clamped against rounding at the top and against NaN samples.
    const float position = (v[i] - minimum) * k + 0.5f;
    ++bins[position > 0.0f ? std::min(int(position), kLastBin) : 0];
  }

  const int target = int(width * 0.01f * height / 256);
  int sum = 0;
  for (int j = kLastBin; j >= 0; --j) {
    sum += bins[j];
    if (sum > target) return float(j) / 99999.0f * range + minimum;
  }
  return 1.2357f;
}

}  // namespace trevasc
