// Working planes of one computation in memory that is already there. Blocks whose contents the
// caller no longer needs (and whose pages it touched before) hold the planes, and a plane given
// back serves the next one, so a long chain of OpenCV operations does not fault in fresh heap
// pages for every intermediate result. Whatever does not fit comes from PlaneBlocks kept until the
// arena ends.
#pragma once

#include "huge_pages.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace Zal::hdr {

using MemoryBlocks = std::vector<std::span<std::byte>>;

// An OpenCV allocator over `blocks`. It must outlive every image it made.
class PlaneArena : public cv::MatAllocator {
 public:
  explicit PlaneArena(MemoryBlocks blocks = {});
  // The bytes one block needs to hold `planes` planes of `planeBytes` each at any address.
  static std::size_t room(std::size_t planeBytes, int planes);
  PlaneArena(const PlaneArena&) = delete;
  PlaneArena& operator=(const PlaneArena&) = delete;

  // A new continuous image in the arena's memory.
  cv::Mat plane(cv::Size size, int type);
  // The expression's result in a new image of the arena: OpenCV computes it as for any image.
  cv::Mat of(const cv::MatExpr& expression);
  cv::Mat copyOf(const cv::Mat& image);

  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step, cv::AccessFlag,
                         cv::UMatUsageFlags) const override;
  bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override;
  void deallocate(cv::UMatData* u) const override;

 private:
  std::byte* take(std::size_t bytes) const;
  static std::byte* carve(std::vector<std::span<std::byte>>& from, std::size_t bytes, bool bestFit);

  mutable std::mutex mutex_;
  mutable std::vector<std::span<std::byte>> unused_;    // never handed out yet
  mutable std::vector<std::span<std::byte>> returned_;  // given back
  mutable std::vector<PlaneBlock> extra_;               // taken when the blocks were full
};

// A new continuous image from `arena`, or from the heap without one.
cv::Mat planeOf(PlaneArena* arena, cv::Size size, int type);

}  // namespace Zal::hdr
