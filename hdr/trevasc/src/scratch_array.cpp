#include "scratch_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace trevasc {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

void* allocateScratch(std::size_t bytes) {
  if (bytes < kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (block) madvise(block, rounded, MADV_HUGEPAGE);  // a hint; failure only costs speed
  return block;
}

void ScratchDeleter::operator()(void* block) const { std::free(block); }

ScratchBlock::ScratchBlock(std::size_t bytes) : data_(allocateScratch(bytes)) {
  if (!data_) throw std::bad_alloc();
}

ScratchBlock::~ScratchBlock() { std::free(data_); }

}  // namespace trevasc
