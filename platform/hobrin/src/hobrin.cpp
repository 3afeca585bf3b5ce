// Aligned blocks from the C heap. Large blocks are placed on huge-page boundaries and the kernel
// is asked to back them with huge pages: the first touch of fresh 4 KiB pages is what costs most
// when an operator sweeps a multi-megabyte table.
#include "hobrin/hobrin.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t size, std::size_t step) { return (size + step - 1) / step * step; }

}  // namespace

extern "C" {

void* allocateBytes(size_t size, int, int, int) {
  const bool huge = size >= kHugePage;
  const std::size_t alignment = huge ? kHugePage : kAlignment;
  const std::size_t rounded = roundUp(size == 0 ? 1 : size, alignment);
  if (rounded < size) return nullptr;  // the size wrapped around
  void* block = nullptr;
  if (posix_memalign(&block, alignment, rounded) != 0) return nullptr;
  // Only advice: a kernel without transparent huge pages keeps serving 4 KiB pages.
  if (huge) madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void deallocateBytes(void* block) { std::free(block); }

}
