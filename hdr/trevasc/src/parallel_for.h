#pragma once
// Runs fn(0) ... fn(count - 1) on up to one thread per core. The calls must be independent; the
// caller combines their results in its own order, so the outcome does not depend on scheduling.
// The first exception thrown by a call is rethrown once every thread has finished.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace trevasc {

template <class Fn>
void parallelFor(int count, Fn fn) {
  const int workers = std::min(count, int(std::max(1u, std::thread::hardware_concurrency())));
  if (workers <= 1) {
    for (int i = 0; i < count; ++i) fn(i);
    return;
  }
  std::atomic<int> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto work = [&] {
    try {
      for (int i = next++; i < count; i = next++) fn(i);
    } catch (...) {
      next = count;
      const std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t(workers - 1));
    for (int t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace trevasc
