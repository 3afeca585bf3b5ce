#include "scratch_array.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace trevasc {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Stands just before every block: where its mapping starts and how long it is; a block from the
// C library has no mapping.
struct BlockHeader {
  void* mapping;
  std::size_t length;
};
// Keeps the blocks from the C library on its own alignment.
constexpr std::size_t kHeaderBytes = 16;
static_assert(sizeof(BlockHeader) <= kHeaderBytes);

BlockHeader* headerOf(void* block) {
  return reinterpret_cast<BlockHeader*>(static_cast<std::byte*>(block) - kHeaderBytes);
}

void* fromHeap(std::size_t bytes) {
  if (bytes > std::size_t(-1) - kHeaderBytes) return nullptr;
  auto* start = static_cast<std::byte*>(std::malloc(kHeaderBytes + bytes));
  if (!start) return nullptr;
  new (start) BlockHeader{nullptr, 0};
  return start + kHeaderBytes;
}

// Large blocks are mapped and unmapped directly, on huge-page boundaries. From the C library they
// would stay resident after the call in the arena of the thread that freed them (an arena's top is
// never given back by a trim), on top of every later peak.
void* mapped(std::size_t bytes) {
  if (bytes > std::size_t(-1) / 2 - kHugePage) return nullptr;
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  // Room for the header before the first boundary.
  const std::size_t length = rounded + kHugePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapping) + kHeaderBytes;
  auto* block = reinterpret_cast<std::byte*>((first + kHugePage - 1) & ~(kHugePage - 1));
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint; failure only costs speed
  new (block - kHeaderBytes) BlockHeader{mapping, length};
  return block;
}

void release(void* block) {
  if (!block) return;
  const BlockHeader* header = headerOf(block);
  if (header->mapping)
    munmap(header->mapping, header->length);
  else
    std::free(static_cast<std::byte*>(block) - kHeaderBytes);
}

}  // namespace

void* allocateScratch(std::size_t bytes) { return bytes < kHugePage ? fromHeap(bytes) : mapped(bytes); }

void ScratchDeleter::operator()(void* block) const { release(block); }

ScratchBlock::ScratchBlock(std::size_t bytes) : data_(allocateScratch(bytes)) {
  if (!data_) throw std::bad_alloc();
}

ScratchBlock::~ScratchBlock() { release(data_); }

}  // namespace trevasc
