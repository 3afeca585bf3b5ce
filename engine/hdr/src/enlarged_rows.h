// Bilinear enlargement of a reduced plane one full-size row at a time, so that the enlarged plane
// never has to be held whole.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

namespace Zal::hdr {

// Where each full-size sample falls between two of the reduced plane's, centres aligned.
struct Enlargement {
  Enlargement(int reduced, int full) : low(std::size_t(full)), weight(std::size_t(full)) {
    const double scale = double(reduced) / double(full);
    for (int i = 0; i < full; ++i) {
      const double at = std::clamp((double(i) + 0.5) * scale - 0.5, 0.0, double(reduced - 1));
      low[std::size_t(i)] = std::min(int(at), std::max(0, reduced - 2));
      weight[std::size_t(i)] = float(at - double(low[std::size_t(i)]));
    }
    last = reduced - 1;
  }
  std::vector<int> low;
  std::vector<float> weight;
  int last;
};

// Row `y` of `plane` enlarged bilinearly, without the whole enlarged plane in memory.
inline void enlargedRow(const cv::Mat& plane, const Enlargement& down, const Enlargement& across, int y, float* out) {
  const int y0 = down.low[std::size_t(y)], y1 = std::min(y0 + 1, down.last);
  const float wy = down.weight[std::size_t(y)];
  const float* r0 = plane.ptr<float>(y0);
  const float* r1 = plane.ptr<float>(y1);
  for (std::size_t x = 0; x < across.low.size(); ++x) {
    const int x0 = across.low[x], x1 = std::min(x0 + 1, across.last);
    const float top = r0[x0] + across.weight[x] * (r0[x1] - r0[x0]);
    const float bottom = r1[x0] + across.weight[x] * (r1[x1] - r1[x0]);
    out[x] = top + wy * (bottom - top);
  }
}

}  // namespace Zal::hdr
