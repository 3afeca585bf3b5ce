// Large fresh buffers: huge pages, faulted in on all cores before their first use.
#pragma once

#include "handed_over_strips.h"

#include <opencv2/core.hpp>

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Zal {

// Touching fresh memory 4 KiB at a time costs more than filling it, and more still on virtual
// machines that hand idle memory back to their host: there the first touch of a 12-megapixel
// plane can take longer than the work done on it. Huge pages cut the faults; faulting a large
// buffer in on all cores at once, instead of on whichever thread writes it first (often one
// decoder or one copy), spreads the rest. Both only advise the kernel: the contents stay as they
// are, and a kernel that knows neither leaves the faults to the first writes.
//
// Buffers from this size on are worth touching on all cores: their first touch, or a copy into them.
inline constexpr std::size_t kAllCoresFrom = std::size_t(8) << 20;

// Call before anything touches the memory.
inline void prepareFreshMemory(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  constexpr std::uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const auto hugeBegin = (start + kHuge - 1) & ~(kHuge - 1);
  const auto hugeEnd = (start + bytes) & ~(kHuge - 1);
  if (hugeEnd > hugeBegin) madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
  if (bytes < kAllCoresFrom) return;
  // Whole pages covering the buffer, in pieces cut at huge-page boundaries.
  const std::uintptr_t begin = start & ~(kPage - 1);
  const std::uintptr_t end = (start + bytes + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t base = begin & ~(kHuge - 1);
  // Isolated: a caller that holds a lock must not pick up another loop's work while it waits.
  parallelStrips(
      int((end - base + kHuge - 1) / kHuge), 1,
      [&](const cv::Range& r) {
        const std::uintptr_t from = std::max(begin, base + std::uintptr_t(r.start) * kHuge);
        const std::uintptr_t to = std::min(end, base + std::uintptr_t(r.end) * kHuge);
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
      },
      StripWait::kIsolated);
}

inline void prepareFreshMemory(const cv::Mat& image) {
  prepareFreshMemory(image.datastart, std::size_t(image.dataend - image.datastart));
}

}  // namespace Zal
