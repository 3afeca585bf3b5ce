#pragma once
// Parallel loops of the HDR libraries. parallelFor runs fn(0) ... fn(count - 1) on up to one
// thread per core. The calls must be independent; the caller combines their results in its own
// order, so the outcome does not depend on scheduling. The first exception thrown by a call is
// rethrown once every thread has finished.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick {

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

// Runs fn(begin, end) over consecutive ranges of [0, count) of at most `chunk` items each.
template <class Fn>
void parallelChunks(std::size_t count, std::size_t chunk, Fn fn) {
  const std::size_t chunks = (count + chunk - 1) / chunk;
  parallelFor(int(chunks), [&](int i) {
    const std::size_t begin = std::size_t(i) * chunk;
    fn(begin, std::min(count, begin + chunk));
  });
}

}  // namespace tarnwick
