#include "merge_radiance.h"

#include "merge_tables.h"
#include "processor_features.h"

namespace trevasc {

bool mergesEightAtOnce() { return hasAvx512() && hasAvx2(); }

void mergeRadianceRun(const std::vector<MergeFrame>& frames, int begin, int end, const FloatPlanes& value,
                      std::array<float, 3>& maxima, bool wide) {
  if (wide) begin = mergeRadianceEights(frames, begin, end, value, maxima);
  const MergeTables& t = mergeTables();
  const MergeFrame& last = frames.back();
  // Local copies: stores into the float planes could otherwise alias the maxima and the plane
  // pointers, and every pixel would wait for them to be read back.
  float* const out0 = value[0];
  float* const out1 = value[1];
  float* const out2 = value[2];
  float m0 = maxima[0], m1 = maxima[1], m2 = maxima[2];
  for (int i = begin; i < end; ++i) {
    double rad0 = 0, rad1 = 0, rad2 = 0, wsum = 0;
    for (const MergeFrame& f : frames) {
      const int z0 = f.plane[0][i], z1 = f.plane[1][i], z2 = f.plane[2][i];
      const double w = t.weight[z0] + t.weight[z1] + t.weight[z2];
      rad0 += w * t.response[z0] * f.exposure;
      rad1 += w * t.response[z1] * f.exposure;
      rad2 += w * t.response[z2] * f.exposure;
      wsum += w;
    }
    // One array, so that the compiler divides two channels in one instruction.
    std::array<float, 3> v{0.0f, 0.0f, 0.0f};
    if (wsum >= double(kTiny)) {
      v = {float(rad0 / wsum), float(rad1 / wsum), float(rad2 / wsum)};
    } else if (last.plane[0][i] == 255 && last.plane[1][i] == 255 && last.plane[2][i] == 255) {
      v = {-1.0f, -1.0f, -1.0f};
    }
    out0[i] = v[0];
    out1[i] = v[1];
    out2[i] = v[2];
    if (v[0] > m0) m0 = v[0];
    if (v[1] > m1) m1 = v[1];
    if (v[2] > m2) m2 = v[2];
  }
  maxima = {m0, m1, m2};
}

}  // namespace trevasc
