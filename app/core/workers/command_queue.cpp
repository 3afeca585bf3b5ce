#include "command_queue.h"

namespace Zal {

CCommandQueue::CCommandQueue(std::mutex& workMutex, std::condition_variable& wakeUp,
                             std::atomic<int>& currentRequestId, const std::atomic<bool>& stop)
    : workMutex_(workMutex), wakeUp_(wakeUp), currentRequestId_(currentRequestId), stop_(stop) {}

bool CCommandQueue::post(const SPipelineCommand& command) {
  std::unique_lock workLock(workMutex_, std::try_to_lock);
  if (!workLock.owns_lock()) {
    if (leaveForWorker(command)) return !command.coalesce;
    // The worker has looked at its slots for the last time and is about to sleep, so the wait for
    // its mutex is short.
    workLock.lock();
  }
  // Commands left earlier were posted first.
  takeDeferred();
  queue_.append(command);
  {
    std::lock_guard pendingLock(pendingMutex_);
    parkingOpen_ = true;
  }
  workLock.unlock();
  wakeUp_.notify_one();
  return true;
}

bool CCommandQueue::leaveForWorker(const SPipelineCommand& command) {
  std::lock_guard pendingLock(pendingMutex_);
  if (!parkingOpen_) return false;
  if (!command.coalesce) {
    deferred_.append(command);
    return true;
  }
  pending_ = command;
  pendingRequestId_ = command.requestId;
  ++parkings_;
  return true;
}

void CCommandQueue::takeDeferred() {
  std::lock_guard pendingLock(pendingMutex_);
  moveDeferred();
}

bool CCommandQueue::moveDeferred() {
  if (deferred_.isEmpty()) return false;
  queue_.append(deferred_);
  deferred_.clear();
  return true;
}

void CCommandQueue::run(const Executor& execute) {
  for (;;) {
    std::unique_lock workLock(workMutex_);
    // Checked under the work mutex, so a stop requested between cycles runs nothing more and is
    // never slept through.
    if (stop_.load()) return;
    takeDeferred();
    SPipelineCommand taken;
    if (!queue_.isEmpty()) {
      taken = queue_.takeFirst();
      currentRequestId_ = taken.requestId;
      execute(taken);
    }
    takeDeferred();
    if (queue_.isEmpty()) drainPending(taken, execute);
    currentRequestId_ = -1;
    if (queue_.isEmpty()) wakeUp_.wait(workLock);
  }
}

void CCommandQueue::drainPending(const SPipelineCommand& taken, const Executor& execute) {
  for (;;) {
    SPipelineCommand parked;
    quint64 parking;
    {
      std::lock_guard pendingLock(pendingMutex_);
      parked = pending_;
      parking = parkings_;
      currentRequestId_ = pendingRequestId_;
    }
    if (!parked.isEmpty() && !(parked == taken)) execute(parked);
    std::lock_guard pendingLock(pendingMutex_);
    // A different command parked while the copy executed is taken in the same drain.
    const bool done = parkings_ == parking || pending_ == parked;
    if (done) {
      pending_ = SPipelineCommand();
      pendingRequestId_ = -1;
    }
    // Commands left in line meanwhile go before a newer parked one, in the next cycles.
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
  pending_ = SPipelineCommand();
  pendingRequestId_ = -1;
  parkingOpen_ = false;
}

}  // namespace Zal
