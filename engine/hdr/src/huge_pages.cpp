#include "huge_pages.h"

#include "zal_hdr/heap_thresholds.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Zal::hdr {

void useHeapThresholds(HeapThresholds thresholds) {
  mallopt(M_MMAP_THRESHOLD, thresholds.mmap);
  mallopt(M_TRIM_THRESHOLD, thresholds.trim);
}

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSmallAlignment = 64;
// A merge and a tone mapping running at once in two engine instances keep two blocks.
constexpr std::size_t kIdleBlocks = 2;

std::byte* allocate(std::size_t bytes) {
  const std::size_t alignment = bytes >= kHugePage ? kHugePage : kSmallAlignment;
  const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
  if (rounded < bytes) throw std::bad_alloc();
  void* block = std::aligned_alloc(alignment, rounded);
  if (!block) throw std::bad_alloc();
  // Only advice: without transparent huge pages the kernel serves 4 KiB pages.
  if (alignment == kHugePage) madvise(block, rounded, MADV_HUGEPAGE);
  return static_cast<std::byte*>(block);
}

// glibc raises its mmap threshold to the largest block freed so far (up to 32 MiB); from then on
// freed strips and planes of a few megabytes stay resident in the threads' arenas, whose tops
// malloc_trim does not reach, and add up to tens of megabytes at the peaks of a merge and a tone
// mapping. A fixed threshold hands every block of this size and more back to the system when it
// is freed; smaller ones stay, at most that much free at each arena's top. Set once, before any
// thread of ours allocates.
[[maybe_unused]] const bool kFixedThresholds = (useHeapThresholds(kEngineHeap), true);

class ScratchPool {
 public:
  // Giving a block back must not allocate: it runs in destructors.
  ScratchPool() { idle_.reserve(kIdleBlocks); }
  // Runs at exit, after the engine's threads were joined in Qt, where the thread sanitizer cannot
  // see it: the lock makes their last give() visibly come first.
  ~ScratchPool() {
    const std::lock_guard lock(mutex_);
    idle_.clear();
  }

  PlaneBlock take(std::size_t bytes) {
    {
      const std::lock_guard lock(mutex_);
      // The smallest idle block that is large enough; else the largest gives its memory back
      // before a larger one is made, so the pool never holds more than it needs.
      auto best = idle_.end();
      for (auto it = idle_.begin(); it != idle_.end(); ++it)
        if (it->size() >= bytes && (best == idle_.end() || it->size() < best->size())) best = it;
      if (best != idle_.end()) {
        PlaneBlock block = std::move(*best);
        idle_.erase(best);
        return block;
      }
      if (!idle_.empty()) {
        auto largest = std::max_element(idle_.begin(), idle_.end(),
                                        [](const PlaneBlock& a, const PlaneBlock& b) { return a.size() < b.size(); });
        idle_.erase(largest);
      }
    }
    return PlaneBlock(bytes);
  }

  void give(PlaneBlock block) {
    const std::lock_guard lock(mutex_);
    if (idle_.size() < kIdleBlocks) idle_.push_back(std::move(block));
  }

 private:
  std::mutex mutex_;
  std::vector<PlaneBlock> idle_;
};

ScratchPool& pool() {
  static ScratchPool instance;
  return instance;
}

// OpenCV's standard allocator with the pixels in PlaneBlock memory.
class PlaneBlockAllocator : public cv::MatAllocator {
 public:
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step, cv::AccessFlag,
                         cv::UMatUsageFlags) const override {
    const std::size_t total = continuousLayout(dims, sizes, type, data0, step);
    auto* u = new cv::UMatData(this);
    u->data = u->origdata = data0 ? static_cast<uchar*>(data0) : reinterpret_cast<uchar*>(Zal::hdr::allocate(total));
    u->size = total;
    if (data0) u->flags |= cv::UMatData::USER_ALLOCATED;
    return u;
  }

  bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

  void deallocate(cv::UMatData* u) const override {
    if (!u) return;
    if (!(u->flags & cv::UMatData::USER_ALLOCATED)) std::free(u->origdata);
    delete u;
  }
};

cv::MatAllocator* planeBlockAllocator() {
  // Never destroyed: images may outlive every static object of the program.
  static cv::MatAllocator* const allocator = new PlaneBlockAllocator;
  return allocator;
}

}  // namespace

std::size_t continuousLayout(int dims, const int* sizes, int type, const void* data0, std::size_t* step) {
  std::size_t total = CV_ELEM_SIZE(type);
  for (int i = dims - 1; i >= 0; --i) {
    if (step) {
      if (data0 && step[i] != cv::Mat::AUTO_STEP)
        total = step[i];
      else
        step[i] = total;
    }
    total *= std::size_t(sizes[i]);
  }
  return total;
}

PlaneBlock::PlaneBlock(std::size_t bytes) : data_(allocate(bytes)), size_(bytes) {}

PlaneBlock::~PlaneBlock() { std::free(data_); }

PlaneBlock::PlaneBlock(PlaneBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PlaneBlock& PlaneBlock::operator=(PlaneBlock&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  return *this;
}

ScratchLease::ScratchLease(std::size_t bytes) : block_(pool().take(bytes)) {}

ScratchLease::~ScratchLease() { pool().give(std::move(block_)); }

cv::Mat newImage(int rows, int cols, int type) {
  cv::Mat image;
  image.allocator = planeBlockAllocator();
  image.create(rows, cols, type);
  return image;
}

void releaseFreedHeap() { malloc_trim(0); }

}  // namespace Zal::hdr
