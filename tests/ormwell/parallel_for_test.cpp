#include "parallel_for.h"
#include "usable_cores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

// A thread whose own calls of a loop are done waits for the others; meanwhile it works on the
// loops nested in them. Here the outer loop's short call finishes at once and the long one nests
// a loop whose calls each wait until every thread of the pool has taken part in it: without
// that help one thread sits idle and the calls wait in vain.
TEST(ParallelFor, AWaitingThreadWorksOnTheLoopsNestedInItsLoop) {
  const auto threads = std::size_t(tarnwick::usableCores());
  if (threads < 2) GTEST_SKIP() << "one core runs every loop on the calling thread";
  for (int round = 0; round < 5; ++round) {
    std::mutex mutex;
    std::set<std::thread::id> seen;
    std::atomic<bool> allSeen{false};
    std::atomic<int> calls{0};
    tarnwick::parallelFor(2, [&](int k) {
      if (k == 0) return;
      tarnwick::parallelFor(int(8 * threads), [&](int) {
        {
          const std::lock_guard lock(mutex);
          seen.insert(std::this_thread::get_id());
          if (seen.size() == threads) allSeen = true;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!allSeen && std::chrono::steady_clock::now() < deadline)
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++calls;
      });
    });
    EXPECT_TRUE(allSeen) << round;
    EXPECT_EQ(calls, int(8 * threads));
  }
}

}  // namespace
