#include "edit/buffer_pool.h"

#include "fresh_memory.h"

#include <algorithm>

namespace Zal::detail {

namespace {

// A result is handed to entities and, through them, to readers; two buffers per object let one
// be read while the next run writes the other. Older ones are dropped.
constexpr std::size_t kMaxBuffers = 3;

bool onlyPoolHolds(const cv::Mat& buffer) { return buffer.u && buffer.u->refcount == 1; }

}  // namespace

cv::Mat BufferPool::take(cv::Size size, int type) {
  for (cv::Mat& buffer : buffers_)
    if (onlyPoolHolds(buffer) && buffer.size() == size && buffer.type() == type) return buffer;
  // Drop buffers nobody else holds (wrong size) before adding one.
  buffers_.erase(std::remove_if(buffers_.begin(), buffers_.end(), onlyPoolHolds), buffers_.end());
  if (buffers_.size() >= kMaxBuffers) buffers_.erase(buffers_.begin());
  cv::Mat fresh(size, type);
  prepareFreshMemory(fresh);
  buffers_.push_back(fresh);
  return fresh;
}

}  // namespace Zal::detail
