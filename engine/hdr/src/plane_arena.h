// Working planes of one size handed out one after another from a block of floats the caller keeps,
// so that steps on small planes reuse pages an earlier run has touched instead of fresh memory.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

namespace Zal::hdr {

class PlaneArena {
 public:
  // `memory`: planes x size.area() floats, alive as long as the arena's planes are used.
  PlaneArena(cv::Size size, float* memory, int planes) : size_(size), memory_(memory), planes_(planes) {}

  // A CV_32F plane of the arena's size; OpenCV functions given it as their output write into it.
  cv::Mat take() {
    CV_Assert(next_ < planes_);
    return cv::Mat(size_, CV_32F, memory_ + std::size_t(next_++) * std::size_t(size_.area()));
  }

  // The planes taken while a scope lives are handed out again after it.
  class Scope {
   public:
    explicit Scope(PlaneArena& arena) : arena_(arena), mark_(arena.next_) {}
    ~Scope() { arena_.next_ = mark_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PlaneArena& arena_;
    int mark_;
  };

 private:
  cv::Size size_;
  float* memory_;
  int planes_;
  int next_ = 0;
};

}  // namespace Zal::hdr
