/*
 * Replaces the memory manager with malloc and free, using atomic counters so that blocks may be
 * requested and returned from several threads.
 */
#include "counting_hobrin.h"

#include "hobrin/hobrin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace ormwell_test {

namespace {

constexpr int kGrantAll = -1;

std::atomic<int> given{0};
std::atomic<int> taken{0};
std::atomic<int> grantsLeft{kGrantAll};

}  // namespace

HobrinCounts hobrinCounts() { return {given.load(), taken.load()}; }

void expectAllBlocksReturned() {
  const HobrinCounts counts = hobrinCounts();
  EXPECT_EQ(counts.given, counts.taken);
}

HobrinRefusal::HobrinRefusal(int granted) { grantsLeft = granted; }
HobrinRefusal::~HobrinRefusal() { grantsLeft = kGrantAll; }

}  // namespace ormwell_test

extern "C" {

void* allocateBytes(size_t size, int, int, int) {
  using namespace ormwell_test;
  int left = grantsLeft.load();
  // A failed exchange reloads left, so two threads cannot both spend the last grant.
  while (left != kGrantAll) {
    if (left == 0) return nullptr;
    if (grantsLeft.compare_exchange_weak(left, left - 1)) break;
  }
  // malloc(0) may return null, which would look like a refusal.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block) ++given;
  return block;
}

void deallocateBytes(void* block) {
  if (!block) return;
  ++ormwell_test::taken;
  std::free(block);
}

}
