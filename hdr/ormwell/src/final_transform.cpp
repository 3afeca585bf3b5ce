#include "final_transform.h"

#include "hobrin_block.h"
#include "parallel_for.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace ormwell {

namespace {

constexpr std::size_t kMemoEntries = std::size_t(1) << 20;
// Pixels per parallel piece of the passes over the image, memo entries per piece of the pass over
// the memo.
constexpr std::size_t kPixelPiece = std::size_t(1) << 14;
constexpr std::size_t kKeyPiece = std::size_t(1) << 14;

std::uint8_t toByte(double v) {
  if (v > 255.0) return 255;
  if (v < 0.0) return 0;
  if (std::isnan(v)) return 0;  // a negative ratio under a fractional gamma
  return std::uint8_t(v);
}

float power(float r, double gamma) { return float(std::pow(double(r), gamma)); }

// A power holds its memo entry for good once it is not negative (NaN included); a negative power
// is computed again for the next ratio of its key. Only a negative ratio can have one.
bool settles(float r, double gamma) { return !(r < 0.0f) || !(power(r, gamma) < 0.0f); }

// The transform as one pass in pixel order with a memo would give it: a ratio takes the power of
// the first ratio of its memo key that settles it, unless it comes before that ratio. Ratios are
// numbered 3 x pixel + plane. Three passes on all cores: the number of the first settling ratio of
// every key, the powers of those ratios, and the bytes.
template <class Index>
class OrderedMemo {
 public:
  static constexpr Index kNone = std::numeric_limits<Index>::max();

  OrderedMemo(std::size_t plane, double gamma, const float* ratio)
      : plane_(plane), gamma_(gamma), ratio_(ratio), first_(kMemoEntries), powers_(kMemoEntries) {}

  explicit operator bool() const { return bool(first_) && bool(powers_); }

  void settle() {
    Index* first = first_.data();
    tarnwick::parallelChunks(kMemoEntries, kKeyPiece, [&](std::size_t begin, std::size_t end) {
      std::fill(first + begin, first + end, kNone);
    });
    static const bool avx2 = __builtin_cpu_supports("avx2");
    tarnwick::parallelChunks(plane_, kPixelPiece, [&](std::size_t begin, std::size_t end) {
      // Each key ends with the least number offered, whatever the order of the offers.
      if constexpr (std::is_same_v<Index, std::uint32_t>)
        if (avx2) {
          for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t rest = settleEights(ratio_ + c * plane_, c, begin, end, first, &offerRatio, this);
            for (std::size_t j = rest; j < end; ++j) offer(j, c);
          }
          return;
        }
      for (std::size_t j = begin; j < end; ++j)
        for (std::size_t c = 0; c < 3; ++c) offer(j, c);
    });
    tarnwick::parallelChunks(kMemoEntries, kKeyPiece, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        const Index i = first[k];
        if (i != kNone) powers_[k] = power(ratio_[std::size_t(i % 3) * plane_ + std::size_t(i / 3)], gamma_);
      }
    });
  }

  const float* powers() const { return powers_.data(); }

 private:
  // Ratio 3 j + c becomes its key's first settling ratio unless one before it already is.
  void offer(std::size_t j, std::size_t c) {
    const float r = ratio_[c * plane_ + j];
    if (std::bit_cast<std::uint32_t>(r) == 0 || !settles(r, gamma_)) return;
    const Index i = Index(3 * j + c);
    std::atomic_ref<Index> entry(first_[powerMemoKey(r)]);
    Index seen = entry.load(std::memory_order_relaxed);
    while (i < seen && !entry.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
    }
  }

  static void offerRatio(void* memo, std::size_t j, std::size_t c) { static_cast<OrderedMemo*>(memo)->offer(j, c); }

 public:

  // The power of ratio i (not zero), r.
  float powerOf(float r, std::size_t i) const {
    const std::uint32_t key = powerMemoKey(r);
    // A ratio that is not negative settles its key itself, so a settling ratio came at or before it.
    if (!(r < 0.0f) || first_[key] <= Index(i)) return powers_[key];
    return power(r, gamma_);
  }

 private:
  const std::size_t plane_;
  const double gamma_;
  const float* const ratio_;
  HobrinBlock<Index> first_;
  HobrinBlock<float> powers_;
};

template <class Index>
bool transformInOrder(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                      const float* lumout) {
  const std::size_t plane = std::size_t(width) * std::size_t(height);
  OrderedMemo<Index> memo(plane, gamma, ratio);
  if (!memo) return false;
  memo.settle();
  const std::size_t stride = std::size_t(width) * 3 + std::size_t(rowPadding);
  const std::size_t rowsPerPiece = std::max<std::size_t>(1, kPixelPiece / std::size_t(width));
  static const bool avx2 = __builtin_cpu_supports("avx2");
  tarnwick::parallelChunks(std::size_t(height), rowsPerPiece, [&](std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y) {
      std::uint8_t* o = out + y * stride;
      const std::size_t end = (y + 1) * std::size_t(width);
      for (std::size_t j = y * std::size_t(width); j < end; ++j) {
        if (avx2) {
          const std::size_t next = transformEights(ratio, plane, lumout, memo.powers(), j, end, o);
          o += 3 * (next - j);
          j = next;
          if (j == end) break;
        }
        // One pixel at a time: the last few of a row, or a group holding a negative ratio.
        const double l = double(lumout[j]);
        for (std::size_t c = 0; c < 3; ++c) {
          const float r = ratio[c * plane + j];
          *o++ = std::bit_cast<std::uint32_t>(r) == 0 ? 0 : toByte(l * double(memo.powerOf(r, 3 * j + c)));
        }
      }
    }
  });
  return true;
}

}  // namespace

std::uint32_t powerMemoKey(float ratio) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(ratio);
  return ((((b >> 23) & 0xFFu) - 127u) << 12 & 0xFF000u) | ((b >> 11) & 0xFFFu);
}

bool applyTransform(int width, int height, double gamma, std::uint8_t* out, int rowPadding, const float* ratio,
                    const float* lumout) {
  if (width < 1 || height < 1) return true;
  // Ratio numbers of images below 1.4 gigapixels fit in 32 bits, which halve the memo.
  const bool small = 3 * std::size_t(width) * std::size_t(height) < std::numeric_limits<std::uint32_t>::max();
  return small ? transformInOrder<std::uint32_t>(width, height, gamma, out, rowPadding, ratio, lumout)
               : transformInOrder<std::uint64_t>(width, height, gamma, out, rowPadding, ratio, lumout);
}

}  // namespace ormwell
