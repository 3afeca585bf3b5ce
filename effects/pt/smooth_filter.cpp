#include "pt/smooth_filter.h"

#include "pt/image_checks.h"
#include "pt/progress.h"
#include "pt/smooth_kernel.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace faldrex {

int smoothKernelHalf(double radius) {
  if (radius < 0.5) return 1;
  if (radius < 1.5) return 2;
  if (radius < 2.5) return 3;
  if (radius < 4.5) return 5;
  if (radius < 7.5) return 8;
  return 13;
}

void smoothKernelWeights(double radius, int half, int* weights) {
  std::vector<double> g(2 * half + 1);
  double sum = 0;
  for (int d = -half; d <= half; ++d) sum += g[d + half] = std::exp(-double(d * d) / (2 * radius * radius));
  for (int k = 0; k <= 2 * half; ++k) weights[k] = int(g[k] / sum * 32768);
}

namespace {

// Positions outside 0..n-1 reflect about the half-sample boundary, bouncing between the edges
// when the kernel is wider than the image: -1 reads 0, n reads n - 1.
int reflect(int i, int n) {
  const int period = 2 * n;
  int m = i % period;
  if (m < 0) m += period;
  return m < n ? m : period - 1 - m;
}

// The blurred image, with a kernel block of slack past its last row: large, so it asks for huge
// pages, whose first touch is far cheaper.
struct BlurBuffer {
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], Free> data;
  std::size_t rowBytes;

  BlurBuffer(int width, int height) : rowBytes(std::size_t(width) * 3) {
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const std::size_t bytes = (rowBytes * height + SmoothKernel::kBlock + kHugePage - 1) / kHugePage * kHugePage;
    data.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, bytes)));
    if (!data) throw std::bad_alloc();
    madvise(data.get(), bytes, MADV_HUGEPAGE);
  }
  std::uint8_t* row(int y) const { return data.get() + rowBytes * y; }
};

class SmoothFilter {
 public:
  SmoothFilter(double radius, int width, int height, PtProgress* progress)
      : half_(smoothKernelHalf(radius)),
        taps_(2 * half_ + 1),
        width_(width),
        height_(height),
        kernel_(weights(radius, half_).data(), half_),
        progress_(progress),
        blur_(width, height),
        tapRows_(std::size_t(taps_)) {}

  // Source rows through the horizontal kernel into the blur buffer. Rows are written in order, so
  // what a block writes past the end of a row is overwritten by the next one.
  bool horizontalPass(const IplImage* source) {
    const std::size_t n = blur_.rowBytes;
    std::vector<std::uint8_t> padded(std::size_t(width_ + 2 * half_) * 3 + SmoothKernel::kBlock);
    for (int k = 0; k < taps_; ++k) tapRows_[std::size_t(k)] = &padded[std::size_t(k) * 3];
    progress_.startPass(height_);
    for (int y = 0; y < height_; ++y) {
      if (!progress_.enterRow(y)) return false;
      const auto* in = reinterpret_cast<const std::uint8_t*>(source->imageData + std::ptrdiff_t(source->widthStep) * y);
      std::copy_n(in, n, &padded[std::size_t(half_) * 3]);
      for (int x = -half_; x < 0; ++x) std::copy_n(in + 3 * reflect(x, width_), 3, &padded[std::size_t(x + half_) * 3]);
      for (int x = width_; x < width_ + half_; ++x)
        std::copy_n(in + 3 * reflect(x, width_), 3, &padded[std::size_t(x + half_) * 3]);
      kernel_.apply(tapRows_.data(), blur_.row(y), n);
    }
    return true;
  }

  // The blur buffer through the vertical kernel, in place: each output row is kept back until no
  // later row reads the original any more.
  bool verticalPass() {
    const std::size_t n = blur_.rowBytes;
    const int delay = std::min(half_, height_);
    std::vector<std::vector<std::uint8_t>> pending(std::size_t(delay) + 1,
                                                   std::vector<std::uint8_t>(n + SmoothKernel::kBlock));
    progress_.startPass(height_);
    for (int y = 0; y < height_; ++y) {
      if (!progress_.enterRow(y)) return false;
      for (int k = 0; k < taps_; ++k) tapRows_[std::size_t(k)] = blur_.row(reflect(y + k - half_, height_));
      kernel_.apply(tapRows_.data(), pending[std::size_t(y) % pending.size()].data(), n);
      // Row y - delay is read by no later output once row y is done.
      if (y >= delay) commit(pending, y - delay);
    }
    for (int y = std::max(height_ - delay, 0); y < height_; ++y) commit(pending, y);
    return true;
  }

  // destination += (dead-zoned difference to the blur) x factor, through a table of the change for
  // each difference -255..255.
  bool combine(IplImage* destination, int amount, int threshold) {
    const double factor = -(amount / 100.0) * 32768 * 256 / (256 - threshold);
    const auto f = std::int64_t(std::clamp(factor, -1e12, 1e12));
    // A change beyond 255 either way saturates every byte alike, so the table keeps 16 bits.
    std::int16_t change[511];
    for (int d = -255; d <= 255; ++d) {
      const int zoned = d > 0 ? std::max(d - threshold, 0) : std::min(d + threshold, 0);
      change[d + 255] = std::int16_t(std::clamp<std::int64_t>((zoned * f) >> 15, -256, 256));
    }
    const std::size_t n = blur_.rowBytes;
    progress_.startPass(height_);
    for (int y = 0; y < height_; ++y) {
      if (!progress_.enterRow(y)) return false;
      auto* dst = reinterpret_cast<std::uint8_t*>(destination->imageData + std::ptrdiff_t(destination->widthStep) * y);
      const std::uint8_t* blurred = blur_.row(y);
      for (std::size_t i = 0; i < n; ++i) dst[i] = std::uint8_t(std::clamp(dst[i] + change[blurred[i] - dst[i] + 255], 0, 255));
    }
    return true;
  }

 private:
  static std::vector<std::int32_t> weights(double radius, int half) {
    std::vector<std::int32_t> w(std::size_t(2 * half + 1));
    smoothKernelWeights(radius, half, w.data());
    return w;
  }

  void commit(const std::vector<std::vector<std::uint8_t>>& pending, int y) {
    const std::vector<std::uint8_t>& row = pending[std::size_t(y) % pending.size()];
    std::copy_n(row.begin(), blur_.rowBytes, blur_.row(y));
  }

  int half_, taps_, width_, height_;
  SmoothKernel kernel_;
  ProgressReport progress_;
  BlurBuffer blur_;
  std::vector<const std::uint8_t*> tapRows_;
};

}  // namespace

bool smoothFilter(const IplImage* source, IplImage* destination, double radius, int amount, int threshold,
                  PtProgress* progress) {
  if (amount == 0 || !(radius > 0.1)) return true;
  // No difference survives a dead zone of 256 levels.
  if (threshold >= 256) return true;
  if (!isImage(source, IPL_DEPTH_8U, 3) || !isImage(destination, IPL_DEPTH_8U, 3) || source->width != destination->width ||
      source->height != destination->height)
    return false;
  threshold = std::max(threshold, 0);
  SmoothFilter filter(radius, source->width, source->height, progress);
  return filter.horizontalPass(source) && filter.verticalPass() && filter.combine(destination, amount, threshold);
}

}  // namespace faldrex
