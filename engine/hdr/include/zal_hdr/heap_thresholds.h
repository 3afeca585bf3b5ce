#pragma once
// glibc's heap thresholds hold for the whole process. The engine fixes them when it is loaded:
// blocks of a few megabytes and more are mapped on their own and go back to the system when freed,
// instead of staying resident in the threads' arenas; an arena keeps up to as much free memory at
// its top, so that the filters' row buffers and strip planes of a megabyte or two, freed and asked
// for again call after call, reuse pages already touched instead of faulting in fresh ones. Code
// that compares the engine with other code in one process (the benchmarks) gives each side its own
// setting.

namespace Zal::hdr {

struct HeapThresholds {
  int mmap;  // blocks of this many bytes and more are mapped on their own
  int trim;  // free memory above this many bytes at an arena's top goes back to the system
};

// The engine's: a fixed mmap threshold, and trimming from the same size on.
inline constexpr HeapThresholds kEngineHeap{4 << 20, 4 << 20};
// Where glibc's own, moving thresholds settle in a program that frees blocks above 32 MiB (whole
// pictures): the mmap threshold's ceiling, and twice that for trimming.
inline constexpr HeapThresholds kSettledGlibcHeap{32 << 20, 64 << 20};

// Sets both thresholds for the whole process.
void useHeapThresholds(HeapThresholds thresholds);

}  // namespace Zal::hdr
