#pragma once
// Plane storage of the alignment and the rotator: owned planes of 8- or 16-bit samples (or doubles
// for the pyramid), read-only views into them, and the two plane moves the alignment builds on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "scratch_array.h"

namespace trevasc {

// A rectangle of samples, `stride` samples from one row to the next.
template <class Sample>
struct PlaneView {
  const Sample* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;

  const Sample* row(int y) const { return data + y * stride; }
  bool operator==(const PlaneView&) const = default;
};

// An owned, uninitialised width x height plane without row padding; empty when default-constructed.
// Throws std::bad_alloc when memory is exhausted.
template <class Sample>
class SamplePlane {
 public:
  SamplePlane() = default;
  SamplePlane(int width, int height)
      : data_(static_cast<Sample*>(allocateScratch(std::size_t(width) * std::size_t(height) * sizeof(Sample)))),
        width_(width),
        height_(height),
        capacity_(std::size_t(width) * std::size_t(height)) {
    if (!data_) throw std::bad_alloc();
  }

  // Makes the plane width x height, keeping its storage when that is large enough; the samples
  // are then to be written anew.
  void reshape(int width, int height) {
    if (std::size_t(width) * std::size_t(height) > capacity_) {
      data_.reset();
      *this = SamplePlane(width, height);
      return;
    }
    width_ = width;
    height_ = height;
  }

  explicit operator bool() const { return data_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  Sample* data() { return data_.get(); }
  const Sample* data() const { return data_.get(); }
  Sample* row(int y) { return data_.get() + std::ptrdiff_t(y) * width_; }
  const Sample* row(int y) const { return data_.get() + std::ptrdiff_t(y) * width_; }
  PlaneView<Sample> view() const { return {data_.get(), width_, height_, width_}; }

 private:
  std::unique_ptr<Sample, ScratchDeleter> data_;
  int width_ = 0;
  int height_ = 0;
  std::size_t capacity_ = 0;
};

// The centred cw x ch window of a plane: in[y + (h - ch) / 2][x + (w - cw) / 2]. The window must lie
// inside the plane.
template <class Sample>
PlaneView<Sample> centreCrop(PlaneView<Sample> in, int cw, int ch) {
  in.data += std::ptrdiff_t((in.height - ch) / 2) * in.stride + (in.width - cw) / 2;
  in.width = cw;
  in.height = ch;
  return in;
}

// Copies the width x height window of `in` whose top-left corner is at (left, top) into `out`
// (`outStride` samples per row): out[y][x] = in[y + top][x + left], 0 where that lies outside `in`.
// Moving a plane by (dx, dy) with zero fill is the window at (-dx, -dy) of the plane's own size.
template <class Sample>
void copyWindow(PlaneView<Sample> in, int left, int top, int width, int height, Sample* out, std::ptrdiff_t outStride);

}  // namespace trevasc
