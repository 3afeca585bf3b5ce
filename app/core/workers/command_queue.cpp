#include "command_queue.h"

namespace Zal {

CCommandQueue::CCommandQueue(std::mutex& workMutex, std::condition_variable& wakeUp,
                             std::atomic<int>& currentRequestId, const std::atomic<bool>& stop)
    : workMutex_(workMutex), wakeUp_(wakeUp), currentRequestId_(currentRequestId), stop_(stop) {}

bool CCommandQueue::post(const SPipelineCommand& command) {
  std::unique_lock workLock(workMutex_, std::try_to_lock);
  if (!workLock.owns_lock()) {
    std::unique_lock pendingLock(pendingMutex_);
    if (parkingOpen_) {
      if (command.coalesce) {
        park(command);
        return false;
      }
      lineUpPending(deferred_);
      deferred_.append(command);
      return true;
    }
    pendingLock.unlock();
    // The worker has looked at its slots for the last time and is about to sleep, so the wait for
    // its mutex is short.
    workLock.lock();
  }
  {
    std::lock_guard pendingLock(pendingMutex_);
    // Commands left in line earlier, and a parked one, were posted first.
    moveDeferred();
    lineUpPending(queue_);
    parkingOpen_ = true;
  }
  queue_.append(command);
  workLock.unlock();
  wakeUp_.notify_one();
  return true;
}

void CCommandQueue::park(const SPipelineCommand& command) {
  pending_ = command;
  ++parkings_;
}

void CCommandQueue::lineUpPending(QList<SPipelineCommand>& line) {
  if (!pending_) return;
  // The parked command that the worker's drain executes now, or one equal to the queued command it
  // executes, is done.
  if (parkings_ != drained_ && !(pending_ == executing_)) line.append(*pending_);
  pending_.reset();
}

bool CCommandQueue::moveDeferred() {
  if (deferred_.isEmpty()) return false;
  queue_.append(deferred_);
  deferred_.clear();
  return true;
}

void CCommandQueue::run(const Executor& executor) {
  for (;;) {
    std::unique_lock workLock(workMutex_);
    // Checked under the work mutex, so a stop requested between cycles runs nothing more and is
    // never slept through.
    if (stop_.load()) return;
    const auto takeDeferred = [this] {
      std::lock_guard pendingLock(pendingMutex_);
      moveDeferred();
    };
    const auto setExecuting = [this](const std::optional<SPipelineCommand>& command) {
      std::lock_guard pendingLock(pendingMutex_);
      executing_ = command;
    };
    takeDeferred();
    std::optional<SPipelineCommand> taken;
    if (!queue_.isEmpty()) {
      taken = queue_.takeFirst();
      currentRequestId_ = taken->requestId;
      setExecuting(taken);
      executor(*taken);
      setExecuting(std::nullopt);
    }
    takeDeferred();
    if (queue_.isEmpty()) drainPending(taken, executor);
    currentRequestId_ = -1;
    if (queue_.isEmpty()) wakeUp_.wait(workLock);
  }
}

void CCommandQueue::drainPending(const std::optional<SPipelineCommand>& taken, const Executor& executor) {
  for (;;) {
    std::optional<SPipelineCommand> parked;
    quint64 parking;
    {
      std::lock_guard pendingLock(pendingMutex_);
      // Commands left in line since the cycle last looked were posted before the parked one.
      if (moveDeferred()) return;
      parked = pending_;
      parking = parkings_;
      drained_ = parking;
      currentRequestId_ = parked ? parked->requestId : -1;
    }
    if (parked && !(parked == taken)) executor(*parked);
    std::lock_guard pendingLock(pendingMutex_);
    drained_ = 0;
    // A different command parked while the copy executed is taken in the same drain.
    const bool done = parkings_ == parking || pending_ == parked;
    if (done) pending_.reset();
    // Commands left in line meanwhile run in the next cycles, before a command parked after them.
    if (moveDeferred()) return;
    if (done) {
      parkingOpen_ = false;
      return;
    }
  }
}

void CCommandQueue::reset() {
  std::lock_guard workLock(workMutex_);
  queue_.clear();
  std::lock_guard pendingLock(pendingMutex_);
  deferred_.clear();
  pending_.reset();
  parkingOpen_ = false;
}

}  // namespace Zal
