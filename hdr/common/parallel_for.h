#pragma once
// Parallel loops of the HDR libraries. parallelFor runs fn(0) ... fn(count - 1) on up to one
// thread per core. The calls must be independent; the caller combines their results in its own
// order, so the outcome does not depend on scheduling. The first exception thrown by a call is
// rethrown once every thread has finished.
//
// The threads are started once and wait for work: a thread started per loop costs its creation, a
// freshly zeroed stack and, when it ends, a flush of every core's address cache, which together
// outweigh the many short loops of an alignment. The calling thread works on its own loop too, so
// a loop finishes even when every pool thread is busy elsewhere, and loops may be nested or run
// from several threads at once.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "usable_cores.h"

namespace tarnwick {

namespace detail {

// One parallel loop: its calls are claimed one at a time by whoever runs it.
class LoopJob {
 public:
  LoopJob(int count, void (*call)(void*, int), void* fn) : count_(count), call_(call), fn_(fn) {}

  bool hasWork() const { return next_.load(std::memory_order_relaxed) < count_; }

  void run() {
    try {
      for (int i = next_++; i < count_; i = next_++) call_(fn_, i);
    } catch (...) {
      next_ = count_;
      const std::lock_guard lock(failureMutex_);
      if (!failure_) failure_ = std::current_exception();
    }
  }

  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

  int users = 0;  // pool threads inside run(), guarded by the pool's mutex

 private:
  const int count_;
  void (*const call_)(void*, int);
  void* const fn_;
  std::atomic<int> next_{0};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

class LoopPool {
 public:
  static LoopPool& instance() {
    static LoopPool pool;
    return pool;
  }

  // Runs the job on the calling thread and on the idle pool threads; returns once all its calls
  // have finished. While the last ones finish elsewhere, the calling thread works on other open
  // loops (those nested in its job's calls among them) instead of idling.
  void run(LoopJob& job) {
    {
      const std::lock_guard lock(mutex_);
      jobs_.push_back(&job);
    }
    workAvailable_.notify_all();
    callersWaiting_.notify_all();
    job.run();
    std::unique_lock lock(mutex_);
    std::erase(jobs_, &job);
    for (;;) {
      LoopJob* other = nullptr;
      callersWaiting_.wait(lock, [&] { return job.users == 0 || (other = openJob()) != nullptr; });
      if (job.users == 0) return;
      runAsUser(*other, lock);
    }
  }

  ~LoopPool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    workAvailable_.notify_all();
  }

 private:
  LoopPool() {
    const int workers = usableCores() - 1;
    for (int t = 0; t < workers; ++t) threads_.emplace_back([this] { work(); });
  }

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      LoopJob* job = nullptr;
      workAvailable_.wait(lock, [&] { return stopping_ || (job = openJob()) != nullptr; });
      if (stopping_) return;
      runAsUser(*job, lock);
    }
  }

  // The first listed job with calls left; the mutex is held.
  LoopJob* openJob() const {
    const auto open = std::find_if(jobs_.begin(), jobs_.end(), [](const LoopJob* j) { return j->hasWork(); });
    return open == jobs_.end() ? nullptr : *open;
  }

  // Runs calls of a job the thread did not start, with the mutex released meanwhile.
  void runAsUser(LoopJob& job, std::unique_lock<std::mutex>& lock) {
    ++job.users;
    lock.unlock();
    job.run();
    lock.lock();
    if (--job.users == 0) callersWaiting_.notify_all();
  }

  std::mutex mutex_;
  // Pool threads wait for new work or the end of the pool; callers whose calls are done wait for
  // new work or the last user of their job to leave.
  std::condition_variable workAvailable_;
  std::condition_variable callersWaiting_;
  std::vector<LoopJob*> jobs_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

// Whether the loops this thread starts run on it alone (see SerialLoops).
inline thread_local bool serialHere = false;

}  // namespace detail

// While one lives, the loops its thread starts, and the loops nested in them, run on that thread
// alone: a benchmark measures the work of one core with it.
class SerialLoops {
 public:
  SerialLoops() : previous_(detail::serialHere) { detail::serialHere = true; }
  ~SerialLoops() { detail::serialHere = previous_; }
  SerialLoops(const SerialLoops&) = delete;
  SerialLoops& operator=(const SerialLoops&) = delete;

 private:
  const bool previous_;
};

template <class Fn>
void parallelFor(int count, Fn fn) {
  static const bool oneCore = usableCores() <= 1;
  if (count <= 1 || oneCore || detail::serialHere) {
    for (int i = 0; i < count; ++i) fn(i);
    return;
  }
  detail::LoopJob job(count, [](void* f, int i) { (*static_cast<Fn*>(f))(i); }, &fn);
  detail::LoopPool::instance().run(job);
  job.rethrowFailure();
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
