#include "final_transform.h"

#include "hobrin_block.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace ormwell {

namespace {

constexpr std::size_t kMemoEntries = std::size_t(1) << 20;

std::uint8_t toByte(double v) {
  if (v > 255.0) return 255;
  if (v < 0.0) return 0;
  if (std::isnan(v)) return 0;  // a negative ratio under a fractional gamma
  return std::uint8_t(v);
}

}  // namespace

std::uint32_t powerMemoKey(float ratio) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(ratio);
  return ((((b >> 23) & 0xFFu) - 127u) << 12 & 0xFF000u) | ((b >> 11) & 0xFFFu);
}

bool applyTransform(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                    const float* lumout) {
  if (width < 1 || height < 1) return true;
  HobrinBlock<float> memo(kMemoEntries);
  if (!memo) return false;
  std::fill_n(memo.data(), kMemoEntries, -1.0f);

  const std::size_t plane = std::size_t(width) * std::size_t(height);
  std::size_t j = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++j) {
      const float l = lumout[j];
      for (int c = 0; c < 3; ++c) {
        const float r = ratio[c * plane + j];
        if (std::bit_cast<std::uint32_t>(r) == 0) {
          *out++ = 0;
          continue;
        }
        float& power = memo[powerMemoKey(r)];
        if (power < 0.0f) power = float(std::pow(double(r), gamma));
        *out++ = toByte(double(l) * double(power));
      }
    }
    out += rowPadding;
  }
  return true;
}

}  // namespace ormwell
