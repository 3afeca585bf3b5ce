#include "scratch_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace trevasc {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

ScratchBlock::ScratchBlock(std::size_t bytes) {
  if (bytes >= kHugePage) {
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data_ = std::aligned_alloc(kHugePage, rounded);
    if (data_) madvise(data_, rounded, MADV_HUGEPAGE);  // a hint; failure only costs speed
  } else {
    data_ = std::malloc(bytes == 0 ? 1 : bytes);
  }
  if (!data_) throw std::bad_alloc();
}

ScratchBlock::~ScratchBlock() { std::free(data_); }

}  // namespace trevasc
