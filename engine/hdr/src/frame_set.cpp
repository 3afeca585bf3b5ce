#include "frame_set.h"

#include "parallel.h"

namespace Zal::hdr {

namespace {

template <class Sample, class ToByte>
void splitRows(const cv::Mat& image, const FrameSet::Frame& f, int width, ToByte toByte) {
  forEachRun(image.rows, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      const Sample* in = image.ptr<Sample>(y);
      const std::size_t row = std::size_t(y) * std::size_t(width);
      for (int x = 0; x < width; ++x, in += 3)
        for (int c = 0; c < 3; ++c) f[std::size_t(c)][row + std::size_t(x)] = toByte(in[c]);
    }
  });
}

}  // namespace

std::size_t FrameSet::bytesFor(int width, int height, int frames) {
  return std::size_t(width) * std::size_t(height) * 3 * std::size_t(frames);
}

FrameSet::FrameSet(int width, int height, int frames, int spares, std::byte* memory) : width_(width), height_(height) {
  auto* next = reinterpret_cast<std::uint8_t*>(memory);
  const auto carve = [&] {
    Frame f;
    for (auto& plane : f) {
      plane = next;
      next += pixels();
    }
    return f;
  };
  for (int k = 0; k < frames; ++k) frames_.push_back(carve());
  for (int s = 0; s < spares; ++s) spares_.push_back(carve());
}

std::vector<std::span<std::byte>> FrameSet::memoryBesides(int k) const {
  std::vector<std::span<std::byte>> blocks;
  const auto add = [&](const Frame& f) { blocks.emplace_back(reinterpret_cast<std::byte*>(f[0]), 3 * pixels()); };
  for (int j = 0; j < count(); ++j)
    if (j != k) add(frame(j));
  for (const Frame& f : spares_) add(f);
  return blocks;
}

void FrameSet::load(int k, const cv::Mat& image) {
  const Frame& f = frame(k);
  if (image.depth() == CV_8U)
    splitRows<std::uint8_t>(image, f, width_, [](std::uint8_t v) { return v; });
  else
    splitRows<std::uint16_t>(image, f, width_, [](std::uint16_t v) { return std::uint8_t((v * 255u + 32767u) / 65535u); });
}

}  // namespace Zal::hdr
