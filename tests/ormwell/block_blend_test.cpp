#include "block_blend.h"

#include "level_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using ormwell::BlendForm;
using ormwell::BlockGrid;

// Random level bins, maps and likeness for a grid of w x h pixels.
struct BlendInput {
  BlockGrid g;
  std::vector<std::uint16_t> level;
  std::vector<std::uint8_t> maps;
  std::vector<std::uint8_t> likeness;

  BlendInput(int w, int h, std::mt19937& random)
      : g(BlockGrid::forImage(w, h)), level(g.pixels()), maps(std::size_t(g.blocks()) * ormwell::kLevelBins),
        likeness(maps.size()) {
    std::uniform_int_distribution<int> bin(0, ormwell::kLevelBins - 1), value(0, 255), like(1, 255);
    for (auto& z : level) z = std::uint16_t(bin(random));
    for (auto& m : maps) m = std::uint8_t(value(random));
    for (auto& l : likeness) l = std::uint8_t(like(random));
  }
};

// Each pixel on its own: its neighbours' weighted values and weights added in neighbour order, each
// weight scaled by the neighbour's likeness of the pixel's bin when `byLikeness`.
std::vector<float> blendPixelByPixel(const BlendInput& in, const ormwell::WeightTables& weights, bool byLikeness) {
  const BlockGrid& g = in.g;
  std::vector<float> out(g.pixels());
  for (int r = 0; r < g.n; ++r)
    for (int c = 0; c < g.n; ++c)
      for (int py = 0; py < g.blockHeight(r); ++py)
        for (int px = 0; px < g.blockWidth(c); ++px) {
          const std::size_t j = std::size_t(r * g.bh + py) * std::size_t(g.width) + std::size_t(c * g.bw + px);
          const double* w = weights.row(r, c, py);
          double sum = 0.0, total = 0.0;
          for (int k = 0; k < ormwell::kBlendOffsets; ++k) {
            const int nr = r + k / ormwell::kBlendSpan - ormwell::kBlendReach;
            const int nc = c + k % ormwell::kBlendSpan - ormwell::kBlendReach;
            if (nr < 0 || nr >= g.n || nc < 0 || nc >= g.n) continue;
            const std::size_t at = (std::size_t(nr) * g.n + nc) * ormwell::kLevelBins + in.level[j];
            double wk = w[std::size_t(k) * std::size_t(g.blockWidth(c)) + std::size_t(px)];
            if (byLikeness) wk *= double(in.likeness[at]);
            sum += wk * double(in.maps[at]);
            total += wk;
          }
          out[j] = float(sum / total);
        }
  return out;
}

// Grids of 18 to 43 blocks a side whose last blocks are wider and taller than the others, so that
// block rows end in short groups of many lengths, on random bins, maps and likeness; by distance
// alone and by likeness too.
TEST(BlockBlend, EveryFormGivesTheBitsOfPixelsBlendedOneByOne) {
  std::mt19937 random(45);
  const struct {
    int w, h;
  } sizes[] = {{64, 64}, {64, 200}, {129, 100}, {300, 257}, {517, 530}, {611, 777}, {1000, 700}};
  std::vector<BlendForm> forms{BlendForm::Generic};
  if (__builtin_cpu_supports("avx2")) forms.push_back(BlendForm::Avx2);
  for (const auto& size : sizes) {
    const BlendInput in(size.w, size.h, random);
    ormwell::WeightTables weights(in.g);
    ASSERT_TRUE(weights);
    weights.fill(ormwell::Progress(nullptr));
    for (const bool byLikeness : {false, true}) {
      const std::vector<float> expected = blendPixelByPixel(in, weights, byLikeness);
      for (const BlendForm form : forms) {
        std::vector<float> out(in.g.pixels(), -1.0f);
        ormwell::blendLevels(in.g, in.level.data(), in.maps.data(), weights, out.data(), form,
                             byLikeness ? in.likeness.data() : nullptr);
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
            << size.w << " x " << size.h << (form == BlendForm::Avx2 ? ", AVX2" : ", generic")
            << (byLikeness ? ", by likeness" : "");
      }
    }
  }
}

}  // namespace
