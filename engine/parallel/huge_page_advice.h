// Huge pages for large fresh images: on these machines touching fresh memory 4 KiB at a time
// costs more than filling it.
#pragma once

#include <opencv2/core.hpp>

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace Zal {

// Asks for huge pages on the aligned interior of fresh memory before anything touches it.
inline void adviseHugePages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
}

inline void adviseHugePages(const cv::Mat& image) {
  adviseHugePages(image.datastart, std::size_t(image.dataend - image.datastart));
}

}  // namespace Zal
