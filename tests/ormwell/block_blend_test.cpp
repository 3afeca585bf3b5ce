#include "block_blend.h"

#include "level_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using ormwell::BlendForm;
using ormwell::BlockGrid;

// Random level bins and maps for a grid of w x h pixels.
struct BlendInput {
  BlockGrid g;
  std::vector<std::uint16_t> level;
  std::vector<std::uint8_t> maps;

  BlendInput(int w, int h, std::mt19937& random)
      : g(BlockGrid::forImage(w, h)), level(g.pixels()), maps(std::size_t(g.blocks()) * ormwell::kLevelBins) {
    std::uniform_int_distribution<int> bin(0, ormwell::kLevelBins - 1), value(0, 255);
    for (auto& z : level) z = std::uint16_t(bin(random));
    for (auto& m : maps) m = std::uint8_t(value(random));
  }
};

// Each pixel on its own: its neighbours' weighted values and weights added in neighbour order.
std::vector<float> blendPixelByPixel(const BlendInput& in, const ormwell::WeightTables& weights) {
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
            const double wk = w[std::size_t(k) * std::size_t(g.blockWidth(c)) + std::size_t(px)];
            sum += wk * double(in.maps[(std::size_t(nr) * g.n + nc) * ormwell::kLevelBins + in.level[j]]);
            total += wk;
          }
          out[j] = float(sum / total);
        }
  return out;
}

// Grids of 18 to 43 blocks a side whose last blocks are wider and taller than the others, so that
// block rows end in short groups of many lengths, on random bins and maps.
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
    const std::vector<float> expected = blendPixelByPixel(in, weights);
    for (const BlendForm form : forms) {
      std::vector<float> out(in.g.pixels(), -1.0f);
      ormwell::blendLevels(in.g, in.level.data(), in.maps.data(), weights, out.data(), form);
      EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0)
          << size.w << " x " << size.h << (form == BlendForm::Avx2 ? ", AVX2" : ", generic");
    }
  }
}

}  // namespace
