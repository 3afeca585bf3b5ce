#include "edit/buffer_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace Zal::detail {

namespace {

// A result is handed to entities and, through them, to readers; two buffers per object let one
// be read while the next run writes the other. Older ones are dropped.
constexpr std::size_t kMaxBuffers = 3;

bool onlyPoolHolds(const cv::Mat& buffer) { return buffer.u && buffer.u->refcount == 1; }

// Asks for huge pages on the aligned interior of a fresh block before anything touches it.
void adviseHugePages(const cv::Mat& buffer) {
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(buffer.datastart) + kHuge - 1) & ~(kHuge - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(buffer.dataend) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
}

}  // namespace

cv::Mat BufferPool::take(cv::Size size, int type) {
  for (cv::Mat& buffer : buffers_)
    if (onlyPoolHolds(buffer) && buffer.size() == size && buffer.type() == type) return buffer;
  // Drop buffers nobody else holds (wrong size) before adding one.
  buffers_.erase(std::remove_if(buffers_.begin(), buffers_.end(), onlyPoolHolds), buffers_.end());
  if (buffers_.size() >= kMaxBuffers) buffers_.erase(buffers_.begin());
  cv::Mat fresh(size, type);
  adviseHugePages(fresh);
  buffers_.push_back(fresh);
  return fresh;
}

}  // namespace Zal::detail
